#pragma once
// What a sound file may ask of us before we decode it: a sample rate, a channel count and a
// length within reason, and a decoder that keeps well ahead of real time. A header is only a
// claim; nothing is allocated from it until it has passed these checks. Header-only, so that the
// analyser's decoder and the game's clip decoder share one set of limits.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct AudioBounds {
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 384000;
    static constexpr int kMaxChannels = 8;
    static constexpr double kMaxSeconds = 3.0 * 3600.0;
    // Decoding must run at least this many times faster than the audio plays, give or take a
    // fixed allowance that forgives start-up work and a busy machine.
    static constexpr double kMinSpeed = 50.0;
    static constexpr double kSlowGraceSeconds = 2.0;

    // Why a header is refused, or empty when it is fine. `frames` < 0 means the length is unknown.
    static std::string CheckHeader(int rate, int channels, int64_t frames) {
        if (rate < kMinRate || rate > kMaxRate)
            return "its sample rate of " + std::to_string(rate) + " Hz is outside 8000-384000 Hz";
        if (channels < 1 || channels > kMaxChannels)
            return "it has " + std::to_string(channels) + " channels (at most 8 are played)";
        if (frames > 0 && static_cast<double>(frames) / rate > kMaxSeconds) return TooLong();
        return {};
    }
    static std::string TooLong() { return "it is longer than 3 hours"; }
    static bool TooManyFrames(int64_t frames, int rate) {
        return rate > 0 && static_cast<double>(frames) / rate > kMaxSeconds;
    }
};

// Watches one decode: fed each decode step's frames and the wall time that step took, it says
// when the decoder has fallen below the minimum speed. Only time spent decoding counts, so a
// stream that decodes a block now and then while it plays is judged like a decode in one go.
class DecodeSpeedGuard {
public:
    using Clock = std::function<double()>;  // seconds, any origin, non-decreasing

    // `minSpeed`: how many times faster than it plays the audio must decode (a stream decoded
    // while it plays may ask less of a slow device than a whole decode does).
    explicit DecodeSpeedGuard(int rate, Clock clock = SteadySeconds, double minSpeed = AudioBounds::kMinSpeed)
        : _rate(rate), _clock(std::move(clock)), _minSpeed(minSpeed) {}

    // Brackets one decode step; End is false once the decode as a whole is too slow.
    void Begin() { _stepStart = _clock(); }
    bool End(int64_t frames) {
        _spent += _clock() - _stepStart;
        _frames += frames > 0 ? frames : 0;
        const double audio = _rate > 0 ? static_cast<double>(_frames) / _rate : 0.0;
        return _spent <= AudioBounds::kSlowGraceSeconds + audio / _minSpeed;
    }
    static std::string TooSlow(double minSpeed = AudioBounds::kMinSpeed) {
        return "it decodes slower than " + std::to_string(std::lround(minSpeed)) + " times real time";
    }

    static double SteadySeconds() {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }

private:
    int _rate;
    Clock _clock;
    double _minSpeed;
    double _stepStart = 0.0;
    double _spent = 0.0;
    int64_t _frames = 0;
};

}  // namespace engine
