#pragma once
// Tells underruns from the moments of a device's callbacks. Each callback is compared with the
// time at which the frames handed over before it run out: while the device keeps up, that
// difference stays on a baseline (give or take scheduler jitter); a callback that comes more
// than a buffer past the baseline found the device starved, and the silence it played shifts
// the baseline. Early callbacks lower it; it creeps up slowly so that a device clock a little
// slower than its nominal rate is not taken for a string of underruns.
#include <cstdint>

namespace engine {

class UnderrunCounter {
public:
    // `slack` seconds beyond one buffer that a callback may be late before it counts.
    explicit UnderrunCounter(int sampleRate = 48000, double slack = 0.001);

    // A callback at `now` (seconds) for `frames` frames; true when it came after an underrun.
    bool OnCallback(double now, int frames);
    int64_t underruns() const { return _underruns; }
    int64_t callbacks() const { return _callbacks; }

private:
    double _rate;
    double _slack;
    double _framesGiven = 0;
    double _baseline = 0;
    int64_t _underruns = 0;
    int64_t _callbacks = 0;
};

}  // namespace engine
