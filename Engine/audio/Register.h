#pragma once
// The audio folder's component types, by the names that scene and template files use.

namespace engine {

class ComponentRegistry;

// Registers AudioSource and AudioListener.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
