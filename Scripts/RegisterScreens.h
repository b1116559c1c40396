#pragma once
// Registers the screens' components (game scene entry, HUD, pause and win panels, flower rain,
// start and title screens, beat animations, camera follow, keyboard buttons) by the names scene
// and template files use, and the methods that animation clips may call on them.
#include "Engine/core/ComponentRegistry.h"

namespace engine {
class AnimationEventRegistry;
}

namespace game {

void RegisterScreenComponents(engine::ComponentRegistry& registry);
// "Play" and "Stop" of the beat animations, "ShowTeachUI" and "HideTeachUI" of the title button.
void RegisterScreenAnimationEvents(engine::AnimationEventRegistry& events);

}  // namespace game
