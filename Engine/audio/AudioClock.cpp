#include "Engine/audio/AudioClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void AudioClock::Reset(int sampleRate, int nominalBufferFrames, bool smooth, double bandwidthHz) {
    _rate = std::max(1, sampleRate);
    _nominalFrames = std::max(1, nominalBufferFrames);
    _smooth = smooth;
    // Second-order loop: omega = 2 pi B T for a callback period T.
    double omega = 2 * std::numbers::pi * bandwidthHz * (_nominalFrames / _rate);
    _b = std::numbers::sqrt2 * omega;
    _c = omega * omega;
    _locked = false;
    _predicted = 0;
    _secondsPerFrame = 1.0 / _rate;
    _lastArrival = 0;
    _burstFrames = _lastBurstFrames = 0;
    _errorCount = 0;
    Publish(Snapshot{});
    _lastFrames.store(0, std::memory_order_relaxed);
    _lastExcluding.store(0, std::memory_order_relaxed);
}

double AudioClock::PhaseStep(double error, int callbacksPerBurst) {
    _errors[_errorCount++ % kErrorRing] = error;
    // Within a burst some callbacks are early and some late; only a run longer than two bursts
    // tells a step.
    const auto window =
        static_cast<uint32_t>(std::clamp(2 * callbacksPerBurst, kStepCallbacks, int{kErrorRing}));
    if (_errorCount < window) return 0;
    double smallest = error;
    double earlier = 0;  // the errors before this one, which the period estimate has taken in
    for (uint32_t i = 1; i <= window; ++i) {
        double e = _errors[(_errorCount - i) % kErrorRing];
        if (std::abs(e) < kStepError || (e > 0) != (error > 0)) return 0;
        if (std::abs(e) < std::abs(smallest)) smallest = e;
        if (i > 1) earlier += e;
    }
    _errorCount = 0;
    // Those errors were the step, not a slower or faster device: take them out of the period.
    _secondsPerFrame -= _c * earlier / _nominalFrames;
    return smallest;
}

void AudioClock::OnCallback(int64_t framesBefore, int frames, int64_t pausedBefore, bool paused, double now) {
    Snapshot s;
    s.base = framesBefore;
    s.frames = frames;
    s.pausedBefore = pausedBefore;
    s.paused = paused;
    s.valid = true;
    if (_smooth) {
        // Callbacks that come (nearly) together are one burst: a device that asks for several
        // buffers at once holds at least that much queued.
        if (_locked && now - _lastArrival < 0.25 * _nominalFrames / _rate) {
            _burstFrames += frames;
        } else {
            _lastBurstFrames = _burstFrames;
            _burstFrames = frames;
        }
        _lastArrival = now;
        s.lead = std::max(_burstFrames, _lastBurstFrames);
        double error = now - _predicted;
        if (!_locked || std::abs(error) > kResetError) {
            _locked = true;
            _secondsPerFrame = 1.0 / _rate;
            _errorCount = 0;
            s.callbackTime = now;
        } else {
            double step = PhaseStep(error, s.lead / std::max(1, frames));
            s.callbackTime = _predicted + step + _b * (error - step);
            _secondsPerFrame += _c * (error - step) / _nominalFrames;
            // A runaway estimate (nonsense timestamps) must not stop or reverse the clock.
            _secondsPerFrame = std::clamp(_secondsPerFrame, 0.5 / _rate, 2.0 / _rate);
        }
        _predicted = s.callbackTime + frames * _secondsPerFrame;
        s.secondsPerFrame = _secondsPerFrame;
    }
    Publish(s);
}

// A sequence lock without fences: every field is stored with release and loaded with acquire,
// so a reader that sees any field of a newer snapshot also sees the odd count before it and
// tries again.
void AudioClock::Publish(const Snapshot& s) {
    constexpr auto rel = std::memory_order_release;
    uint32_t seq = _seq.load(std::memory_order_relaxed);
    _seq.store(seq + 1, std::memory_order_relaxed);  // odd: a write is under way
    _base.store(s.base, rel);
    _frames.store(s.frames, rel);
    _pausedBefore.store(s.pausedBefore, rel);
    _paused.store(s.paused, rel);
    _callbackTime.store(s.callbackTime, rel);
    _spf.store(s.secondsPerFrame, rel);
    _lead.store(s.lead, rel);
    _valid.store(s.valid, rel);
    _seq.store(seq + 2, rel);
}

AudioClock::Snapshot AudioClock::Load() const {
    constexpr auto acq = std::memory_order_acquire;
    Snapshot s;
    for (;;) {
        uint32_t before = _seq.load(acq);
        if (before & 1u) continue;
        s.base = _base.load(acq);
        s.frames = _frames.load(acq);
        s.pausedBefore = _pausedBefore.load(acq);
        s.paused = _paused.load(acq);
        s.callbackTime = _callbackTime.load(acq);
        s.secondsPerFrame = _spf.load(acq);
        s.lead = _lead.load(acq);
        s.valid = _valid.load(acq);
        if (_seq.load(std::memory_order_relaxed) == before) return s;
    }
}

void AudioClock::StoreMax(std::atomic<double>& slot, double& value) {
    double seen = slot.load(std::memory_order_relaxed);
    while (seen < value && !slot.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
    value = std::max(value, seen);
}

AudioClock::Reading AudioClock::Read(double now) {
    Snapshot s = Load();
    Reading r;
    if (!s.valid) return r;
    double end = static_cast<double>(s.base + s.frames);
    double frames = end;
    if (_smooth && s.secondsPerFrame > 0) {
        // At most one burst beyond the frames handed over: the device holds at least that much
        // queued, so a callback that comes late does not stall the clock, while a device that
        // stops calling stops it a burst later.
        frames = std::min(end + s.lead, s.base + (now - s.callbackTime) / s.secondsPerFrame);
    }
    StoreMax(_lastFrames, frames);
    double pausedFrames = static_cast<double>(s.pausedBefore);
    if (s.paused && frames > s.base) pausedFrames += frames - static_cast<double>(s.base);
    double excluding = frames - pausedFrames;
    StoreMax(_lastExcluding, excluding);
    r.frames = frames;
    r.framesExcludingPause = excluding;
    return r;
}

}  // namespace engine
