#pragma once
// The desktop host on SDL2: a window, its events into the world's input and screen, the draw
// list on screen, the frame clock and pacing, the persistent data folder, screenshots.
// The frame loop that drives it lives with the programs.
#include <filesystem>
#include <string>

#include "Engine/platform/sdl/SdlEvents.h"
#include "Engine/platform/sdl/SdlFramePacer.h"
#include "Engine/platform/sdl/SdlRenderer.h"
#include "Engine/platform/sdl/SdlWindow.h"
#include "Engine/render/DrawList.h"

namespace engine {

class World;

class SdlHost {
public:
    // `org` and `app` name the per-user data folder.
    explicit SdlHost(std::string org = "Tamsine", std::string app = "Tamsine");
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens a resizable window of width × height points; by default portrait 9:16 within 90 % of
    // the display's usable height, centred.
    bool Open(const std::string& title, int width = 0, int height = 0);
    // Why the last Open failed, when the window knows; else empty.
    const std::string& openError() const { return _window.openError(); }
    void Close();
    void SetFullScreen(bool on) { _window.SetFullScreen(on); }
    bool isOpen() const { return _window.isOpen() && _renderer.isCreated(); }

    // Starts the world's input frame, feeds it this frame's events and sets its screen size in
    // pixels. False once the window has been closed.
    bool PumpEvents(World& world);
    // Draws the list and shows it. After the first frame, starts the game controllers.
    void Present(const DrawList& list);
    // Seconds on a high-resolution clock that never goes back.
    double Now() const;
    // The input clock: seconds of the steady clock, the time base of the SDL audio device's
    // callbacks, so that a press's moment reads directly against the audio clock.
    static double InputClockNow();
    // Waits until the next frame is due: vsync when the display runs at the target rate,
    // otherwise a precise sleep.
    void WaitForNextFrame(int targetFps);
    // The per-user folder for saved data, without a trailing separator; empty when unavailable.
    std::string PersistentDataPath() const;
    // Writes the last presented frame, read back from the renderer, as a PNG.
    bool SaveScreenshot(const std::filesystem::path& path);

    int pixelWidth() const;
    int pixelHeight() const;
    SdlRenderer& renderer() { return _renderer; }
    const SdlWindow& window() const { return _window; }

private:
    PointerSpace Space() const;

    std::string _org, _app;
    SdlWindow _window;
    SdlRenderer _renderer;
    SdlEvents _events;
    SdlFramePacer _pacer;
    DrawList _lastList;
    bool _quit = false;
    // Vsync that does not hold frames back (some virtual displays) is given up for sleeping.
    bool _vsyncUnreliable = false;
    int _fastFrames = 0;
    double _lastFrameEnd = -1;
};

}  // namespace engine
