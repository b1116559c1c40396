#pragma once
#include <chrono>
#include <filesystem>

#include "App/Options.h"

namespace app {

// Plays the game in a window with sound until the window closes (or --seconds pass).
// `processStart` is when main began, for the start-to-first-frame figure in the log.
int RunWindow(const Options& options, const std::filesystem::path& assets,
              std::chrono::steady_clock::time_point processStart);

}  // namespace app
