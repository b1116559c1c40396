#pragma once
// Tweens of a transform: world position, local scale, local rotation as Euler degrees, and the
// punch of the local rotation. Each goes from the value when it first moves to the given one.
#include "Engine/core/Math.h"
#include "Engine/tween/Tween.h"

namespace engine {

class Transform;

namespace Tweens {

// World position.
Tween MoveTo(Transform* t, Vector3 position, float duration);
// World position y only; x and z stay free for other tweens.
Tween MoveYTo(Transform* t, float y, float duration);
// Local scale, whole or x only.
Tween ScaleTo(Transform* t, Vector3 scale, float duration);
Tween ScaleTo(Transform* t, float uniformScale, float duration);
Tween ScaleXTo(Transform* t, float x, float duration);
// Local rotation as Euler degrees. Shortest turns each angle the short way round; FullTurn
// turns by the difference as written (0 → 360 is one whole turn), as an endless spin needs.
Tween RotateTo(Transform* t, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Shortest);
// Shakes the local rotation about its value at the start by up to `punchDegrees` and back to
// it, in the keyframes PunchShape (Punch.h) describes. Its time runs linearly unless a curve
// is set.
Tween PunchRotation(Transform* t, Vector3 punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1);

}  // namespace Tweens
}  // namespace engine
