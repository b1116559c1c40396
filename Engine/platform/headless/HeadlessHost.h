#pragma once
// The headless host: runs a world's frames on a virtual clock with an exact, fixed frame step,
// delivers scripted pointer and key events at given times, and keeps the log if asked.
// Every run with the same inputs repeats exactly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/core/Math.h"
#include "Engine/core/World.h"

namespace engine {

struct HeadlessOptions {
    double frameStep = 1.0 / 60.0;  // seconds per frame on the virtual clock
    int width = 1080;               // the screen size the world reports
    int height = 1920;
};

class HeadlessHost {
public:
    HeadlessHost(World& world, HeadlessOptions options = {});

    World& world() { return _world; }
    const HeadlessOptions& options() const { return _options; }
    void SetFrameStep(double seconds) { _options.frameStep = seconds; }
    void SetScreenSize(int width, int height);

    // Unscaled seconds since the host started (the start of the next frame).
    double now() const { return _now; }
    int64_t frames() const { return _frames; }

    // Scripted input, delivered at the start of the first frame at or after `at` seconds, each
    // press stamped with `at` itself (the input clock is the virtual clock).
    void SchedulePointer(double at, int button, bool down, Vector2 screenPos);
    void SchedulePointerMove(double at, Vector2 screenPos);
    void ScheduleFinger(double at, int64_t finger, bool down, Vector2 screenPos);
    void ScheduleKey(double at, std::string name, bool down);
    // Runs `action` at the start of the first frame at or after `at` (e.g. a click by name).
    void ScheduleAction(double at, std::function<void()> action);

    // Called after every frame with the frame's unscaled length (the virtual audio device uses it).
    void AddFrameHook(std::function<void(World&, double)> hook) { _frameHooks.push_back(std::move(hook)); }

    // One frame: PumpEvents, then AdvanceFrame. A caller that adds input of its own between the
    // two (a run loop shared with other hosts) calls them apart.
    void RunFrame();
    // Starts the input frame and delivers the scripted input that is due.
    void PumpEvents();
    // Ticks the world by one frame step and moves the virtual clock on.
    void AdvanceFrame();
    void RunFrames(int64_t count);
    void RunSeconds(double seconds);
    // Runs until `done` holds or `maxSeconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

private:
    struct Scheduled {
        double at;
        uint64_t order;
        std::function<void()> action;
    };
    void DeliverDue();

    World& _world;
    HeadlessOptions _options;
    double _now = 0;
    int64_t _frames = 0;
    uint64_t _order = 0;
    std::vector<Scheduled> _scheduled;
    std::vector<std::function<void(World&, double)>> _frameHooks;
};

}  // namespace engine
