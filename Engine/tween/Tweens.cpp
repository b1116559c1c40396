#include "Engine/tween/Tweens.h"

#include "Engine/core/World.h"
#include "Engine/tween/TweenService.h"

namespace engine::Tweens {

Tween Sequence() {
    World* w = World::Current();
    return w ? Sequence(*w) : Tween{};
}

Tween Sequence(World& world) {
    return world.Get<TweenService>().CreateSequence();
}

int StopTweensOf(const Object* target, bool finish) {
    if (!target) return 0;
    // A target destroyed earlier in this frame still has its id, so its tweens are found.
    ObjectId id = target->Id();
    int count = 0;
    TweenService::ForEach([&](TweenService& s) { count += s.StopTweensOf(id, finish); });
    return count;
}

int CountTweensOf(const Object* target) {
    if (!target) return 0;
    ObjectId id = target->Id();
    int count = 0;
    TweenService::ForEach([&](TweenService& s) { count += s.CountTweensOf(id); });
    return count;
}

}  // namespace engine::Tweens
