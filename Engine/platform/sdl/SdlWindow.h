#pragma once
// The game window: resizable, high-DPI aware, portrait by default. Owns SDL's video subsystem
// for as long as it is open.
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video and opens the window (size in window points; 0 × 0 fits it to the display);
    // false when either fails.
    bool Open(const std::string& title, int width, int height);
    // Whether typed text is composed from dead keys and compose sequences on X11. Off, video starts
    // without reading the compose table (see EmptyComposeTable): for a game without text entry.
    bool composeTypedText = false;
    void Close();

    bool isOpen() const { return _window != nullptr; }
    // Full screen on the window's display at the desktop's resolution, or back to the window.
    void SetFullScreen(bool on);
    // Why the last Open failed, when it knows more than that it failed; else empty.
    const std::string& openError() const { return _openError; }
    SDL_Window* handle() const { return _window; }
    // Size in window points (pixels are more on high-DPI screens).
    void SizeInPoints(int& width, int& height) const;
    // The refresh rate of the window's display in Hz, 0 when unknown.
    int refreshRate() const;
    // Dots per inch of the window's display, 0 when unknown.
    float dpi() const;
    // Starts SDL's game controllers, once the window is open; they are optional, and the game
    // plays on keys and pointer without them. Pads already plugged in are reported as added by
    // the next events. Started apart from the window so that the first frame need not wait for
    // them: finding them (udev, the controller database) takes milliseconds.
    void StartControllers();
    bool controllersStarted() const { return _padsStarted; }

private:
    SDL_Window* _window = nullptr;
    std::string _openError;
    bool _videoStarted = false;
    bool _padsStarted = false;
    bool _padsTried = false;
};

}  // namespace engine
