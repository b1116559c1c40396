#include "Engine/platform/sdl/SdlFramePacer.h"

#include <chrono>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace engine {

namespace {
// Sleeps end late by the timer's slack (50 µs unless lowered) plus the time to be scheduled
// again. Asking for the least slack keeps a frame's start within some microseconds of its
// deadline without spinning the CPU through the last of the wait.
void LeastTimerSlack() {
#ifdef __linux__
    static const bool once = [] { return prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0; }();
    (void)once;
#endif
}
}  // namespace

double SdlFramePacer::NextDeadline(double now, int targetFps) {
    if (targetFps <= 0) {
        _deadline = -1;
        return now;
    }
    const double period = 1.0 / targetFps;
    if (_deadline < 0 || targetFps != _fps) {
        _fps = targetFps;
        _deadline = now + period;
        return _deadline;
    }
    _deadline += period;
    if (now - _deadline > period) _deadline = now;
    return _deadline;
}

void SdlFramePacer::SleepUntil(double deadline, double (*clock)()) {
    LeastTimerSlack();
    for (double left = deadline - clock(); left > 0; left = deadline - clock())
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace engine
