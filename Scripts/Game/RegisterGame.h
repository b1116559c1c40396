#pragma once
// Registers the rhythm game's components (music clock, path generator, player feedback,
// obstacles, effects, the fail panel) by their type names, and the methods that animation
// events may call on them.
#include "Engine/core/ComponentRegistry.h"

namespace engine {
class AnimationEventRegistry;
}

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);
void RegisterGameAnimationEvents(engine::AnimationEventRegistry& events);

}  // namespace game
