#include "Engine/platform/sdl/SdlFramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
// A sleep of microseconds oversleeps by a few tens of them; the last stretch is spun. (Whole
// milliseconds, as SDL_Delay sleeps, would leave up to two of them to spin every frame, and a
// spin costs the CPU it waits on.)
constexpr double kSpinMargin = 0.0002;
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
    for (double left = deadline - clock(); left > 0; left = deadline - clock()) {
        if (left > kSpinMargin)
            std::this_thread::sleep_for(std::chrono::duration<double>(left - kSpinMargin));
        else
            std::this_thread::yield();
    }
}

}  // namespace engine
