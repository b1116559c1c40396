/*
 * Fades a CanvasGroup by lending its alpha getter and setter to the generic property tween, which
 * does the timing and easing.
 */
#include "Engine/tween/CanvasGroupTweens.h"

#include "Engine/tween/PropertyTween.h"
#include "Engine/ui/CanvasGroup.h"

namespace engine {

namespace {
struct GroupAlpha {
    using Target = CanvasGroup;
    using Value = float;
    static float Get(const CanvasGroup& g) { return g.alpha(); }
    static void Set(CanvasGroup& g, float a) { g.SetAlpha(a); }
};
}  // namespace

// A dead group gives an empty Tween.
Tween Tweens::FadeTo(CanvasGroup* group, float alpha, float duration) {
    return MakePropertyTween<GroupAlpha>(group, alpha, duration);
}

}  // namespace engine
