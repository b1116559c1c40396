#include "Path/Obstacle.h"

#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/SpriteTweens.h"
#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/Tweens.h"
#include "Library/Motion.h"

namespace game {

void Obstacle::Start() {
    if (ReducedMotion()) return;  // the player asked for a still screen
    // Each cycle restarts from the rest rotation; the shake ends with the obstacle.
    Tweens::PunchRotation(transform(), Vector3{0, 0, shakeAngle}, shakeDuration, 10, 1.0f)
        .LoopForever(LoopMode::Restart);
}

void Obstacle::ObstacleBeHitTween() {
    Tween collapse = Tweens::Sequence();
    collapse.Then(Tweens::ScaleTo(transform(), Vector3::Zero(), 0.18f).Curve(Ease::InBack));
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>())
        collapse.With(Tweens::FadeTo(sprite, 0, 0.18f));
    collapse.WhenCompleted([go = Handle<GameObject>(gameObject())] {
        if (go) Destroy(go.Get());
    });
}

void Obstacle::OnDestroy() {
    SpawnCopy(effectObj, transform()->position());
}

}  // namespace game
