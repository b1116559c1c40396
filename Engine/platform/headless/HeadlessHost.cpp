/*
 * Drives a world frame by frame on a clock counted in frames, not real time. The input scheduling
 * methods wrap their event in an action and queue it through ScheduleAction. PumpEvents opens the
 * input frame and runs the actions that are due; AdvanceFrame then ticks the world, moves the
 * clock and calls the hooks. The world is held by reference and must outlive the host.
 */
#include "Engine/platform/headless/HeadlessHost.h"

#include <algorithm>

#include "Engine/core/Screen.h"
#include "Engine/input/Input.h"

namespace engine {

namespace {
// Scripted times are compared with a little slack so that "at 0.5 s" lands on frame 30 at 60 fps.
constexpr double kSlack = 1e-9;
}  // namespace

HeadlessHost::HeadlessHost(World& world, HeadlessOptions options) : _world(world), _options(options) {
    SetScreenSize(options.width, options.height);
    _world.Get<InputState>();
}

void HeadlessHost::SetScreenSize(int width, int height) {
    _options.width = width;
    _options.height = height;
    auto& screen = _world.Get<ScreenInfo>();
    screen.width = width;
    screen.height = height;
}

void HeadlessHost::SchedulePointer(double at, int button, bool down, Vector2 pos) {
    ScheduleAction(at, [this, at, button, down, pos] {
        _world.Get<InputState>().OnPointerButton(button, down, pos, at);
    });
}

void HeadlessHost::ScheduleFinger(double at, int64_t finger, bool down, Vector2 pos) {
    ScheduleAction(
        at, [this, at, finger, down, pos] { _world.Get<InputState>().OnFinger(finger, down, pos, at); });
}

void HeadlessHost::SchedulePointerMove(double at, Vector2 pos) {
    ScheduleAction(at, [this, pos] { _world.Get<InputState>().OnPointerMove(pos); });
}

void HeadlessHost::ScheduleKey(double at, std::string name, bool down) {
    ScheduleAction(
        at, [this, at, name = std::move(name), down] { _world.Get<InputState>().OnKey(name, down, at); });
}

void HeadlessHost::ScheduleAction(double at, std::function<void()> action) {
    // The running number records the order of the calls, for actions set to the same time.
    _scheduled.push_back({at, _order++, std::move(action)});
}

void HeadlessHost::DeliverDue() {
    // Due actions are moved out before any runs, because an action may schedule more and so change
    // _scheduled. One added during delivery waits for the next frame, even if its time has come.
    std::vector<Scheduled> due;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->at <= _now + kSlack) {
            due.push_back(std::move(*it));
            it = _scheduled.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        // std::sort does not keep equal elements in order, so the number breaks ties: a press and
        // a release both at 1.0 run as they were scheduled.
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (auto& s : due)
        s.action();
}

void HeadlessHost::RunFrame() {
    PumpEvents();
    AdvanceFrame();
}

void HeadlessHost::PumpEvents() {
    WorldScope scope(_world);
    // The virtual clock is the input clock: a scripted press carries the exact moment it was
    // scheduled for, whatever the frame rate.
    InputState& input = _world.Get<InputState>();
    input.BeginFrame(_now);
    input.clock = [this] { return _now; };
    DeliverDue();
}

void HeadlessHost::AdvanceFrame() {
    WorldScope scope(_world);
    _world.Tick(_options.frameStep);
    // The frame count and clock advance by whole, exact steps.
    ++_frames;
    // Multiplied from the count, not summed, so rounding errors do not pile up over a long run.
    _now = static_cast<double>(_frames) * _options.frameStep;
    // The clock has already moved, so now() in a hook gives the start of the next frame.
    for (auto& hook : _frameHooks)
        hook(_world, _options.frameStep);
}

void HeadlessHost::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i)
        RunFrame();
}

void HeadlessHost::RunSeconds(double seconds) {
    double end = _now + seconds;
    // A part of a frame counts as a whole one: at 60 fps, 0.51 s runs 31 frames. The slack keeps a
    // rounding error from adding one more.
    while (_now + kSlack < end)
        RunFrame();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = _now + maxSeconds;
    while (_now + kSlack < end) {
        if (done()) return true;
        RunFrame();
    }
    // Asked once more, so a condition met by the last frame still counts. With maxSeconds 0 no
    // frame runs and this is the only check.
    return done();
}

}  // namespace engine
