#pragma once
// Puts a world together: the engine's services in the order their frame steps must run, every
// engine component type registered for files, the resource store on the assets folder with the
// font and animation-clip loaders, the UI's default font, and the scene loader.
#include <filesystem>
#include <string>

#include "Engine/core/World.h"

namespace engine {

struct BootOptions {
    std::filesystem::path assetsFolder = "Assets";
    // Resource path of the UI's default font.
    std::string defaultFont = "Fonts/UI";
    // Read Scenes/BuildList.json and install the scene loader.
    bool installScenes = true;
};

// False (with an error line) when the build list cannot be read; the world still runs.
bool BootEngine(World& world, const BootOptions& options = {});

}  // namespace engine
