/*
 * Decides whether SDL should draw on the CPU, from the user's named renderer and the device nodes
 * present. One function predicts the outcome from the environment alone, the other sets SDL's
 * hints; both use the same device probe.
 */
#include "Engine/platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

bool HasGpuDevice(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / "nvidiactl", ec)) return true;
    // With an error code, a missing dri folder gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

bool SoftwareRendererExpected() {
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    if (named && *named) return std::string(named) == "software";
#if defined(__linux__) && !defined(__ANDROID__)
    return !HasGpuDevice();
#else
    return false;
#endif
}

bool PreferSoftwareRendererWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // SDL_GetHint also reads the environment variable, so a user's choice ends here.
    if ((chosen && *chosen) || HasGpuDevice()) return false;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window's surface is drawn in place rather than through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return true;
#else
    return false;
#endif
}

}  // namespace engine
