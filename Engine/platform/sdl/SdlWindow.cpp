#include "Engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <optional>
#include <string_view>

#include "Engine/core/Log.h"
#include "Engine/platform/sdl/EmptyComposeTable.h"
#include "Engine/platform/sdl/NoFutileBusLaunch.h"
#include "Engine/platform/sdl/WindowFit.h"

namespace engine {

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const std::string& title, int width, int height) {
    Close();
    // Touches are read as touches; SDL must not also report them as mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    _openError.clear();
    // The X input method is opened as video starts; the compose table is only for typed text.
    std::optional<EmptyComposeTable> noCompose;
    if (!composeTypedText) noCompose.emplace();
    // SDL asks for the session bus as video starts, and only then.
    const NoFutileBusLaunch noBusLaunch;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _openError = std::string("cannot start SDL video: ") + SDL_GetError();
        Debug::LogWarning(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    _videoStarted = true;
    // Without a display SDL falls back to drawing into memory: a window nobody can see, which is
    // a failure to report, unless that driver was asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        _openError = "no display to show a window on (set DISPLAY or WAYLAND_DISPLAY, or use --headless)";
        Debug::LogWarning("Cannot open the window: " + _openError);
        Close();
        return false;
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 540, 960};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 600, 1066};
        const WindowRect fit = FitPortraitWindow({usable.x, usable.y, usable.w, usable.h});
        x = fit.x;
        y = fit.y;
        width = fit.width;
        height = fit.height;
    }
    _window =
        SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Debug::LogWarning(std::string("Cannot open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindow::StartControllers() {
    // Tried once per window: SDL is not asked again every frame after it could not start them.
    if (!_window || _padsTried) return;
    _padsTried = true;
    _padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlWindow::Close() {
    if (_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_padsStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        _padsStarted = false;
    }
    _padsTried = false;
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

void SdlWindow::SetFullScreen(bool on) {
    if (_window && SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Debug::LogWarning(std::string("Cannot change full screen: ") + SDL_GetError());
}

void SdlWindow::SizeInPoints(int& width, int& height) const {
    width = height = 0;
    if (_window) SDL_GetWindowSize(_window, &width, &height);
}

int SdlWindow::refreshRate() const {
    if (!_window) return 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

float SdlWindow::dpi() const {
    if (!_window) return 0;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

}  // namespace engine
