#pragma once
// Folders of the player's own that the platform names: on desktop Linux, the XDG user folders.
#include <filesystem>
#include <optional>
#include <string>

namespace engine::UserFolders {

// The player's music folder: $XDG_MUSIC_DIR, else the XDG_MUSIC_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else nothing. The folder need not exist.
std::optional<std::filesystem::path> MusicFolder();

// The value of an XDG_MUSIC_DIR="..." line of a user-dirs.dirs text, with $HOME expanded.
std::optional<std::filesystem::path> ParseMusicDirLine(const std::string& userDirsText,
                                                       const std::string& home);

}  // namespace engine::UserFolders
