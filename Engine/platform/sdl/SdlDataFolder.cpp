/*
 * Copies SDL's per-user path into a string and frees SDL's buffer.
 */
#include "Engine/platform/sdl/SdlDataFolder.h"

#include <SDL.h>

namespace engine {

std::string SdlUserDataFolder(const std::string& org, const std::string& app) {
    char* raw = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!raw) return {};
    std::string path(raw);
    SDL_free(raw);
    // Keeps at least one character, so a bare root stays a path.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

}  // namespace engine
