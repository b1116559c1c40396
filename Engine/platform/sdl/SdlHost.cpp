#include "Engine/platform/sdl/SdlHost.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/platform/sdl/SdlDataFolder.h"
#include "Engine/render/PngWriter.h"

namespace engine {

namespace {

double ClockSeconds() {
    static const Uint64 start = SDL_GetPerformanceCounter();
    static const double period = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * period;
}

// Frames that come back this much faster than the period mean vsync is not holding them.
constexpr double kFastFrameShare = 0.5;
constexpr int kFastFramesToGiveUp = 30;

}  // namespace

SdlHost::SdlHost(std::string org, std::string app) : _org(std::move(org)), _app(std::move(app)) {
    ClockSeconds();
}

SdlHost::~SdlHost() {
    Close();
}

bool SdlHost::Open(const std::string& title, int width, int height) {
    Close();
    _quit = false;
    if (!_window.Open(title, width, height)) return false;
    if (!_renderer.Create(_window.handle())) {
        _window.Close();
        return false;
    }
    return true;
}

void SdlHost::Close() {
    _renderer.Destroy();
    _window.Close();
    _lastList = {};
}

int SdlHost::pixelWidth() const {
    int w = 0, h = 0;
    _renderer.OutputSize(w, h);
    return w;
}

int SdlHost::pixelHeight() const {
    int w = 0, h = 0;
    _renderer.OutputSize(w, h);
    return h;
}

PointerSpace SdlHost::Space() const {
    PointerSpace s;
    _window.SizeInPoints(s.windowWidth, s.windowHeight);
    _renderer.OutputSize(s.pixelWidth, s.pixelHeight);
    return s;
}

double SdlHost::InputClockNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool SdlHost::PumpEvents(World& world) {
    InputState& input = world.Get<InputState>();
    // Both clocks read together: event stamps go onto the input clock through this pair.
    EventClock clock{SDL_GetTicks64(), InputClockNow()};
    input.BeginFrame(clock.now);
    input.clock = &SdlHost::InputClockNow;
    if (!isOpen()) return false;
    PointerSpace space = Space();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (_events.Translate(e, input, space, clock)) {
            case SdlEvents::Result::Quit:
                _quit = true;
                break;
            case SdlEvents::Result::Resized:
                space = Space();
                break;
            case SdlEvents::Result::None:
                break;
        }
    }
    ScreenInfo& screen = world.Get<ScreenInfo>();
    screen.width = space.pixelWidth;
    screen.height = space.pixelHeight;
    if (float dpi = _window.dpi(); dpi > 0) screen.dpi = dpi;
    return !_quit;
}

void SdlHost::Present(const DrawList& list) {
    if (!isOpen()) return;
    // The last frame's textures are let go first: those of a scene just left can be freed
    // before this frame's pictures are uploaded.
    _lastList.quads.clear();
    _renderer.Draw(list);
    _renderer.Present();
    _lastList = list;  // quads share their textures: a cheap copy, kept for screenshots
    // The first frame is on screen: now the controllers, which it did not need.
    _window.StartControllers();
}

double SdlHost::Now() const {
    return ClockSeconds();
}

void SdlHost::WaitForNextFrame(int targetFps) {
    const double now = Now();
    const int refresh = _window.refreshRate();
    bool wantVsync = targetFps > 0 && refresh > 0 && std::abs(refresh - targetFps) <= 1 && !_vsyncUnreliable;
    if (wantVsync != _renderer.vsync() && !_renderer.SetVSync(wantVsync)) wantVsync = false;

    if (_renderer.vsync()) {
        // Present waited for the display; check that it really did.
        const double period = 1.0 / targetFps;
        if (_lastFrameEnd >= 0 && now - _lastFrameEnd < period * kFastFrameShare) {
            if (++_fastFrames >= kFastFramesToGiveUp) {
                _vsyncUnreliable = true;
                _renderer.SetVSync(false);
            }
        } else {
            _fastFrames = 0;
        }
        _lastFrameEnd = now;
        _pacer.Reset();
        return;
    }
    _lastFrameEnd = now;
    SdlFramePacer::SleepUntil(_pacer.NextDeadline(now, targetFps), ClockSeconds);
}

std::string SdlHost::PersistentDataPath() const {
    return SdlUserDataFolder(_org, _app);
}

bool SdlHost::SaveScreenshot(const std::filesystem::path& path) {
    if (!isOpen()) return false;
    // What was shown is gone from the back buffer after presenting: draw it again and read it.
    _renderer.Draw(_lastList);
    PixelImage frame;
    return _renderer.ReadPixels(frame) && WritePng(path, frame);
}

}  // namespace engine
