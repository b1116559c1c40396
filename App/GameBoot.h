#pragma once
// Puts the game together on a world: the engine, the game's component types, the services the
// runner adds (song override, autoplay, the play watcher), and the first scene.
#include <filesystem>
#include <optional>
#include <string>

#include "App/Options.h"
#include "Engine/core/World.h"

namespace app {

struct GameBootResult {
    bool ok = true;
    std::string error;  // a message for the player when !ok
};

// Boots `world` for the options; the first scene loads at once.
GameBootResult BootGame(engine::World& world, const Options& options,
                        const std::filesystem::path& assetsFolder);

// Where the game's assets are: beside the executable's source tree, or TAMSINE_ASSETS.
std::filesystem::path FindAssetsFolder(const char* argv0);

}  // namespace app
