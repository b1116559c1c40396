#include "Engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "Engine/core/Log.h"

namespace engine {

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const std::string& title, int width, int height) {
    Close();
    // Touches are read as touches; SDL must not also report them as mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogWarning(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    _videoStarted = true;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Debug::LogWarning(std::string("Cannot open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindow::Close() {
    if (_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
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
