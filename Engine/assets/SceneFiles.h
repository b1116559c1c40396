#pragma once
// Scene files as the world's scenes: the build list from Scenes/BuildList.json and a scene
// loader that builds Scenes/<name>.scene.json through the world's resource store. The world
// replaces the loaded scene at the end of the frame and then calls the loader.
#include "Engine/core/World.h"

namespace engine {

// Gives `world` its build list and scene loader; false (and one error line) when the build
// list cannot be read, in which case the loader is still installed, for scenes by name.
bool InstallSceneLoader(World& world);

}  // namespace engine
