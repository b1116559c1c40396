/*
 * Makes AnimationPlayer known to the given ComponentRegistry, and keeps no state itself.
 */
#include "Engine/tween/Register.h"

#include "Engine/core/ComponentRegistry.h"
#include "Engine/tween/anim/AnimationPlayer.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry& registry) {
    registry.Register<AnimationPlayer>("AnimationPlayer");
}

}  // namespace engine
