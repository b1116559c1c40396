#pragma once
// Offset calibration: the player taps along with a metronome; the taps' errors against the
// nearest click, leaving out the first few while the player finds the beat, give the offset
// that centres them.
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// The median of `values` after dropping those farther than `keep` from the plain median (a tap
// that missed the beat altogether must not pull the result); nullopt for none.
std::optional<double> TrimmedMedian(const std::vector<double>& values, double keep = 0.1);

// The offset setting's range, milliseconds.
constexpr int32_t kMinOffsetMs = -300;
constexpr int32_t kMaxOffsetMs = 300;

class CalibrationSession {
public:
    static constexpr double kBpm = 100;
    static constexpr int kTaps = 20;
    static constexpr int kWarmUp = 4;  // taps left out of the result

    // Clicks every 60 / bpm seconds from `firstClick` (seconds on the caller's clock).
    explicit CalibrationSession(double firstClick = 0, double bpm = kBpm, int taps = kTaps,
                                int warmUp = kWarmUp);

    double interval() const { return _interval; }
    // The time of click `i`.
    double ClickTime(int64_t i) const { return _first + _interval * static_cast<double>(i); }
    // The index of the last click at or before `t`, -1 before the first.
    int64_t ClickIndexAt(double t) const;

    // A tap at `t`; taps after the last one asked for are ignored. Returns its error against
    // the nearest click.
    double Tap(double t);
    int tapsTaken() const { return static_cast<int>(_errors.size()); }
    int tapsWanted() const { return _taps; }
    bool done() const { return tapsTaken() >= _taps; }
    const std::vector<double>& errors() const { return _errors; }

    // The offset that centres the taps after the warm-up, milliseconds, rounded and kept in the
    // setting's range; nullopt until there is such a tap.
    std::optional<int32_t> SuggestedOffsetMs() const;

private:
    double _first, _interval;
    int _taps, _warmUp;
    std::vector<double> _errors;
};

// The offset to suggest after a play: the current one moved by the median error of the judged
// presses (they already had the current offset applied). nullopt with fewer than `minPresses`.
std::optional<int32_t> SuggestOffsetAfterPlay(const std::vector<double>& errors, int32_t currentOffsetMs,
                                              size_t minPresses = 30);

}  // namespace game
