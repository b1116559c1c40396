#pragma once
// Making sequences and stopping tweens by target. The tweens of each kind of target are in
// TransformTweens.h, SpriteTweens.h, CanvasGroupTweens.h and AudioTweens.h.
#include "Engine/tween/Tween.h"

namespace engine {

class Object;
class World;

namespace Tweens {

// A new, empty sequence on the current world (an empty handle when there is none); add its
// steps with Then, With, Wait and ThenCall before the next frame.
Tween Sequence();
Tween Sequence(World& world);

// Stops every tween that writes to `target` (a transform, a sprite renderer, …), the
// sequences holding such a part included, without completing them; with `finish` each jumps
// to its end and completes instead. Returns how many tweens it ended.
int StopTweensOf(const Object* target, bool finish = false);
// How many live tweens write to `target`.
int CountTweensOf(const Object* target);

}  // namespace Tweens
}  // namespace engine
