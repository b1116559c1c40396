/*
 * Finds the player's music folder from the environment, falling back to the text of
 * user-dirs.dirs. MusicFolder picks the source and reads the file whole, while ParseMusicDirLine
 * works only on the strings it is given. A missing or unusable value gives nullopt, not an error.
 */
#include "Engine/persist/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine::UserFolders {

namespace fs = std::filesystem;

std::optional<fs::path> ParseMusicDirLine(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line;
    const std::string key = "XDG_MUSIC_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        // Only blanks may stand before the key, so a line commented out with # is passed over. The
        // first line that has the key decides the result, even when its value is refused.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return std::nullopt;
            // 5 is the length of "$HOME": with home "/home/p", "$HOME/Music" becomes
            // "/home/p/Music".
            value = home + value.substr(5);
        }
        // Only absolute paths are meaningful here; a relative one would depend on the working folder.
        if (value.empty() || value.front() != '/') return std::nullopt;
        return fs::path(value);
    }
    return std::nullopt;
}

std::optional<fs::path> MusicFolder() {
    // A relative or empty value is ignored here, and the search goes on to the file.
    if (const char* dir = std::getenv("XDG_MUSIC_DIR"); dir && *dir == '/') return fs::path(dir);
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv ? homeEnv : "";
    fs::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!home.empty())
        config = fs::path(home) / ".config";
    else
        return std::nullopt;
    std::ifstream in(config / "user-dirs.dirs");
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMusicDirLine(text.str(), home);
}

}  // namespace engine::UserFolders
