/*
 * Measures taps against an even grid of clicks and reduces many errors to one offset. A session
 * stores the error of each tap until it is done, then drops the warm-up ones from the front. Both
 * the session and the after-play suggestion pass through TrimmedMedian and ToOffsetMs, so they
 * treat outliers, rounding and the setting's range alike.
 */
#include "Timing/Calibration.h"

#include <algorithm>
#include <cmath>

#include "Timing/TimingStats.h"

namespace game {

namespace {
int32_t ToOffsetMs(double seconds) {
    const auto ms = static_cast<int32_t>(std::lround(seconds * 1000.0));
    return std::clamp(ms, kMinOffsetMs, kMaxOffsetMs);
}
}  // namespace

std::optional<double> TrimmedMedian(const std::vector<double>& values, double keep) {
    if (values.empty()) return std::nullopt;
    const double centre = Median(values);
    std::vector<double> kept;
    for (double v : values)
        if (std::abs(v - centre) <= keep) kept.push_back(v);
    return Median(kept);  // never empty: the values nearest the median lie within any keep >= 0
}

// A tempo below 1 counts as 1, which keeps the division away from zero and the interval at 60 s or
// less.
CalibrationSession::CalibrationSession(double firstClick, double bpm, int taps, int warmUp)
    : _first(firstClick), _interval(60.0 / std::max(bpm, 1.0)), _taps(taps), _warmUp(warmUp) {}

int64_t CalibrationSession::ClickIndexAt(double t) const {
    if (t < _first) return -1;
    // The tiny addition keeps a time on a click from falling to the click before through rounding:
    // a quotient of 2.9999999999 still gives 3.
    return static_cast<int64_t>(std::floor((t - _first) / _interval + 1e-9));
}

double CalibrationSession::Tap(double t) {
    // A tap before the first click is measured against click 0. At 100 bpm, a tap 0.65 s after the
    // first click rounds 1.083 to click 1, an error of +0.05 s.
    const double nearest = std::max(0.0, std::round((t - _first) / _interval));
    const double error = t - ClickTime(static_cast<int64_t>(nearest));
    if (!done()) _errors.push_back(error);
    return error;
}

std::optional<int32_t> CalibrationSession::SuggestedOffsetMs() const {
    if (tapsTaken() <= _warmUp) return std::nullopt;
    std::vector<double> counted(_errors.begin() + _warmUp, _errors.end());
    auto median = TrimmedMedian(counted);
    if (!median) return std::nullopt;
    return ToOffsetMs(*median);
}

std::optional<int32_t> SuggestOffsetAfterPlay(const std::vector<double>& errors, int32_t currentOffsetMs,
                                              size_t minPresses) {
    if (errors.size() < minPresses || errors.empty()) return std::nullopt;
    auto median = TrimmedMedian(errors);
    if (!median) return std::nullopt;
    // Summed in seconds, then converted: 40 ms and a median of 0.012 s give 52 ms.
    return ToOffsetMs(static_cast<double>(currentOffsetMs) / 1000.0 + *median);
}

}  // namespace game
