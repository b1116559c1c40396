#include "UI/RotatleSelf.h"

#include "Engine/tween/TransformTweens.h"

namespace game {

Tween RestartEndlessSpin(Tween& running, Transform* target, float duration) {
    // Never two spins on one target: the old one stops where it stands and the new one goes on
    // from that angle.
    if (running) running.Stop();
    if (!target) return Tween{};
    return Tweens::RotateTo(target, Vector3{0, 0, 360}, duration, RotateMode::FullTurn)
        .Curve(Ease::Linear)
        .LoopForever(LoopMode::Incremental);
}

void RotatleSelf::StartRotation() {
    rotationTween = RestartEndlessSpin(rotationTween, transform(), rotationDuration);
}

}  // namespace game
