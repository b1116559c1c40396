#pragma once
// The browser page as a host of the run loop: the page's canvas, events, clock and sound
// (Engine/platform/web/WebHost) behind the same Host interface as the window and the headless
// runner. The page's frame callback drives the run (GameRun::Frame), so WaitForNextFrame does
// nothing: the browser paces the frames.
#include "App/Host.h"
#include "Engine/platform/web/WebHost.h"

namespace app {

class WebGameHost final : public Host {
public:
    // `keepFrames`: the canvas keeps each frame readable by the page (a test's captures).
    explicit WebGameHost(bool keepFrames) : _keepFrames(keepFrames) {}

    // Makes the canvas's WebGL 2 context before anything boots; false (with one clear message on
    // the page) when the browser has none.
    bool OpenCanvas() { return _web.Open(_keepFrames); }

    // The folder kept in the browser's storage, or one in memory when the browser keeps none.
    std::filesystem::path DefaultDataFolder() const override;
    bool Open(engine::World& world, std::string& error) override;
    void StartClock() override;
    double Now() const override;
    bool PumpEvents(engine::World& world) override;
    // Ticks by the time since the last frame, at most kLongestFrame (a tab that was hidden).
    void AdvanceFrame(engine::World& world) override;
    // Schedules the sound the frame asked for, then draws it.
    void Present(engine::World& world) override;
    bool SaveScreenshot(engine::World& world, const std::filesystem::path& path) override;

    static constexpr double kLongestFrame = 0.25;

    engine::web::WebHost& web() { return _web; }

private:
    engine::web::WebHost _web;
    bool _keepFrames = false;
    double _began = 0, _last = 0;
};

}  // namespace app
