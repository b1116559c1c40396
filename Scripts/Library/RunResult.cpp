#include "Library/RunResult.h"

#include <algorithm>
#include <cmath>

#include "Timing/Grade.h"

namespace game {

std::string RankFor(float accuracy, bool won) {
    if (!won) return "F";
    if (accuracy >= 0.995f) return "S";
    if (accuracy >= 0.95f) return "A";
    if (accuracy >= 0.85f) return "B";
    if (accuracy >= 0.70f) return "C";
    return "D";
}

std::string RunResult::rank() const {
    if (won && judgeAccuracy) return std::string(RankFor(static_cast<double>(*judgeAccuracy) * 100.0));
    return RankFor(accuracy(), won);
}

HitErrorSummary SummariseHitErrors(const std::vector<float>& errors, int32_t binCount, float rangeMs) {
    HitErrorSummary s;
    s.bins.assign(static_cast<size_t>(std::max(binCount, 1)), 0);
    s.binWidthMs = 2 * rangeMs / static_cast<float>(s.bins.size());
    s.firstBinMs = -rangeMs;
    if (errors.empty()) return s;
    double sum = 0;
    for (float e : errors)
        sum += e;
    const double mean = sum / static_cast<double>(errors.size());
    double var = 0;
    for (float e : errors)
        var += (e - mean) * (e - mean);
    s.meanMs = static_cast<float>(mean);
    s.spreadMs = static_cast<float>(std::sqrt(var / static_cast<double>(errors.size())));
    for (float e : errors) {
        // Errors beyond the range fall into the outermost bins rather than out of the picture.
        auto bin = static_cast<int64_t>(std::floor((e - s.firstBinMs) / s.binWidthMs));
        bin = std::clamp<int64_t>(bin, 0, static_cast<int64_t>(s.bins.size()) - 1);
        ++s.bins[static_cast<size_t>(bin)];
    }
    // A press counts at the audio clock minus the offset: presses late by m ms line up once the
    // offset grows by m.
    s.suggestedOffsetChangeMs = static_cast<int32_t>(std::lround(mean));
    return s;
}

}  // namespace game
