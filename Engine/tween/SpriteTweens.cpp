/*
 * Fades alpha on sprites and on materials through the generic property tween. Both accessors
 * change one channel of a whole colour, so each write reads the colour, replaces its alpha and
 * stores it again.
 */
#include "Engine/tween/SpriteTweens.h"

#include "Engine/render/Renderer.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/PropertyTween.h"

namespace engine {

namespace {
struct SpriteAlpha {
    using Target = SpriteRenderer;
    using Value = float;
    static float Get(const SpriteRenderer& s) { return s.color().a; }
    static void Set(SpriteRenderer& s, float a) {
        // Read afresh on each write, so a tint changed between two steps is kept.
        Color c = s.color();
        c.a = a;
        s.SetColor(c);
    }
};
struct MaterialAlpha {
    using Target = Renderer;
    using Value = float;
    static constexpr const char* kProperty = "_Color";
    static float Get(const Renderer& r) {
        return r.material().FindColor(kProperty).value_or(Color::White()).a;
    }
    static void Set(Renderer& r, float a) {
        // Must fall back to the same colour as Get, or the starting alpha would not belong to the
        // colour written.
        Color c = r.material().FindColor(kProperty).value_or(Color::White());
        c.a = a;
        r.material().SetColor(kProperty, c);
    }
};
}  // namespace

namespace Tweens {

Tween FadeTo(SpriteRenderer* sprite, float alpha, float duration) {
    return MakePropertyTween<SpriteAlpha>(sprite, alpha, duration);
}

Tween FadeMaterialTo(Renderer* renderer, float alpha, float duration) {
    return MakePropertyTween<MaterialAlpha>(renderer, alpha, duration);
}

}  // namespace Tweens
}  // namespace engine
