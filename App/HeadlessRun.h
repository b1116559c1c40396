#pragma once
#include <filesystem>

#include "App/Options.h"

namespace app {

// Runs the game on the virtual clock and prints the summary line; returns the exit code.
int RunHeadless(const Options& options, const std::filesystem::path& assets);

}  // namespace app
