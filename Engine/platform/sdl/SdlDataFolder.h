#pragma once
// The per-user folder for saved data, as the desktop platform names it (on Linux under
// $XDG_DATA_HOME or ~/.local/share). Needs no window, so runs without one keep their data in
// the same place as the game in a window.
#include <string>

namespace engine {

// Made if missing; without a trailing separator; empty when the platform gives none.
std::string SdlUserDataFolder(const std::string& org, const std::string& app);

}  // namespace engine
