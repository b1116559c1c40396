#include "Engine/audio/UnderrunCounter.h"

#include <algorithm>

namespace engine {

namespace {
// How fast the baseline follows callbacks that come steadily later (clock drift), per callback.
constexpr double kCreep = 0.002;
}  // namespace

UnderrunCounter::UnderrunCounter(int sampleRate, double slack)
    : _rate(std::max(1, sampleRate)), _slack(slack) {}

bool UnderrunCounter::OnCallback(double now, int frames) {
    // When the frames handed over so far would have run out, had playback begun at time 0.
    const double lag = now - _framesGiven / _rate;
    const double buffer = frames / _rate;
    bool late = false;
    if (_callbacks == 0 || lag < _baseline) {
        _baseline = lag;
    } else if (lag > _baseline + buffer + _slack) {
        ++_underruns;
        late = true;
        _baseline = lag;  // the device played silence meanwhile: its position moved on
    } else {
        _baseline += kCreep * (lag - _baseline);
    }
    ++_callbacks;
    _framesGiven += frames;
    return late;
}

}  // namespace engine
