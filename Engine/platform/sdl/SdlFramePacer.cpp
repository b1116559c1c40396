#include "Engine/platform/sdl/SdlFramePacer.h"

#include <SDL.h>

namespace engine {

namespace {
// The OS may oversleep by about a millisecond; the rest is spun.
constexpr double kSpinMargin = 0.002;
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
            SDL_Delay(static_cast<Uint32>((left - kSpinMargin) * 1000.0));
        else
            SDL_Delay(0);
    }
}

}  // namespace engine
