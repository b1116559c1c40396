#pragma once
// The component types of the tween folder, registered by name: "AnimationPlayer".
namespace engine {

class ComponentRegistry;

void RegisterTweenComponents(ComponentRegistry& registry);

}  // namespace engine
