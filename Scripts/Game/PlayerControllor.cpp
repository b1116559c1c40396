/*
 * Plays the character's reactions as tweens over a rest scale and colour recorded at start. Each
 * reaction first stops the running tweens on its own target, then returns to the rest state, then
 * builds a new sequence that ends there. The flash works on the sprite, while the turn and the
 * dash work on the transform and so replace each other.
 */
#include "Game/PlayerControllor.h"

#include "Engine/tween/SpriteTweens.h"
#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/Tweens.h"
#include "Library/Motion.h"

namespace game {

void PlayerControllor::Start() {
    spriteRenderer = Handle<SpriteRenderer>(GetComponent<SpriteRenderer>());
    effectObj = LoadTemplate("Prefabs/EffectObj");
    missEffectPrefab = LoadTemplate("Prefabs/MissEffect");
    originalScale = transform()->localScale();
    // Without a sprite renderer the colour stays clear, but each use of it is guarded by the same
    // handle.
    if (spriteRenderer) originalColor = spriteRenderer->color();
}

void PlayerControllor::ResetTweenC() {
    transform()->SetLocalScale(originalScale);
    if (spriteRenderer) spriteRenderer->SetColor(originalColor);
}

void PlayerControllor::PlayHurtFlash() {
    if (!spriteRenderer) return;
    Debug::Log("PlayHurtFlash");
    SpriteRenderer* sprite = spriteRenderer.Get();
    // Stopping comes before the reset; a tween still running would write over the restored values.
    Tweens::StopTweensOf(sprite);
    ResetTweenC();
    if (ReducedMotion()) {  // no flash; the miss marker still tells of the miss
        CreateMissEffect();
        return;
    }
    // Four fades share the time: 0.4 s gives 0.1 s each, two dips to 0.3 and back.
    const float step = hurtTime * 0.25f;
    Tween flash = Tweens::Sequence();
    for (float alpha : {0.3f, 1.0f, 0.3f, 1.0f})
        flash.Then(Tweens::FadeTo(sprite, alpha, step).Curve(Ease::OutQuad));
    // The last fade ends at alpha 1, which need not be the rest alpha, so the full colour is put
    // back. The handle is captured because the sprite may be gone by then.
    flash.WhenCompleted([sr = spriteRenderer, rest = originalColor] {
        if (sr) sr->SetColor(rest);
    });
    // The marker appears as the flash begins.
    CreateMissEffect();
}

void PlayerControllor::CreateMissEffect() {
    SpawnCopy(missEffectPrefab, transform()->position() + Vector3{0, 1, 0});
}

void PlayerControllor::PlayTurnAttack() {
    Transform* t = transform();
    Tweens::StopTweensOf(t);
    ResetTweenC();
    Debug::Log("PlayTurnAttack");
    // Read after the reset, so this is the rest scale and not a half-finished one; interrupted
    // turns cannot shrink the character bit by bit.
    const Vector3 s = t->localScale();
    Tween attack = Tweens::Sequence();
    // The whole turn takes 0.05 + 0.05 + 0.05 + 0.1 = 0.25 s.
    attack.Then(Tweens::ScaleXTo(t, 0, 0.05f).Curve(Ease::InExpo))
        .Then(Tweens::ScaleXTo(t, s.x * -0.9f, 0.05f).Curve(Ease::OutQuad))  // mirrored at 90 % width
        .Wait(0.05f)
        .Then(Tweens::ScaleTo(t, s, 0.1f).Curve(Ease::InQuad));
    attack.WhenCompleted([h = Handle<Transform>(t), s] {
        if (h) h->SetLocalScale(s);
    });
    PlayHitSource();
}

void PlayerControllor::PlayDashStretch(float t, float xStretch, float yShrink) {
    Transform* tr = transform();
    Tweens::StopTweensOf(tr);
    ResetTweenC();
    Debug::Log("PlayDashStretch");
    const Vector3 s = tr->localScale();
    Tween dash = Tweens::Sequence();
    // With t = 0.4 and the default factors, a scale of (1, 1, 1) reaches (1.6, 0.5, 1) in 0.18 s
    // and returns in 0.22 s.
    dash.Then(Tweens::ScaleTo(tr, Vector3{s.x * xStretch, s.y * yShrink, s.z}, t * 0.45f).Curve(Ease::InExpo))
        .Then(Tweens::ScaleTo(tr, s, t * 0.55f).Curve(Ease::InExpo));
    dash.WhenCompleted([h = Handle<Transform>(tr), s] {
        if (h) h->SetLocalScale(s);
    });
    PlayRushSource();
    ShowEffect();
}

void PlayerControllor::StopAllAnimations() {
    Tweens::StopTweensOf(transform());
    if (spriteRenderer) {
        Tweens::StopTweensOf(spriteRenderer.Get());
        spriteRenderer->SetColor(originalColor);
    }
    transform()->SetLocalScale(originalScale);
}

void PlayerControllor::ShowEffect() {
    SpawnCopy(effectObj, transform()->position());
}

void PlayerControllor::PlayHitSource() {
    if (playerAudioSource && hitClip) playerAudioSource->PlayOneShot(hitClip, 1.0f);
}

void PlayerControllor::PlayRushSource() {
    if (playerAudioSource && rushClip) playerAudioSource->PlayOneShot(rushClip, 1.0f);
}

}  // namespace game
