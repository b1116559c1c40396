#pragma once
// Registers the UI's component types by name, for templates and scenes.
namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
