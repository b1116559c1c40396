#pragma once
#include <filesystem>

#include "App/Options.h"

namespace app {

// Plays the game in a window with sound until the window closes (or --seconds pass).
int RunWindow(const Options& options, const std::filesystem::path& assets);

}  // namespace app
