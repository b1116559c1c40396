#include "EffectObj/MissEffect.h"

#include "Engine/render/Renderer.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/CanvasGroupTweens.h"
#include "Engine/tween/SpriteTweens.h"
#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/Tweens.h"
#include "Engine/ui/CanvasGroup.h"

namespace game {

void MissEffect::Start() {
    Transform* t = transform();
    Tween rise = Tweens::Sequence();
    rise.Then(Tweens::MoveYTo(t, t->position().y + 0.5f, 1.0f).Curve(Ease::OutQuad));

    // Whatever draws the marker fades: its sprites, else its canvas group, else the "_Color" of
    // its renderers' materials, which fade after the rise rather than with it.
    std::vector<SpriteRenderer*> sprites = GetComponentsInChildren<SpriteRenderer>(false);
    if (!sprites.empty()) {
        for (SpriteRenderer* s : sprites)
            rise.With(Tweens::FadeTo(s, 0, 1.0f));
    } else if (CanvasGroup* group = GetComponentInChildren<CanvasGroup>(false)) {
        rise.With(Tweens::FadeTo(group, 0, 1.0f));
    } else {
        bool first = true;
        for (Renderer* r : GetComponentsInChildren<Renderer>(false)) {
            if (!r->material().HasProperty("_Color")) continue;
            Tween fade = Tweens::FadeMaterialTo(r, 0, 1.0f);
            if (first)
                rise.Then(fade);
            else
                rise.With(fade);
            first = false;
        }
        if (first) rise.Wait(1.0f);
    }
    rise.WhenCompleted([go = Handle<GameObject>(gameObject())] {
        if (go) Destroy(go.Get());
    });
}

}  // namespace game
