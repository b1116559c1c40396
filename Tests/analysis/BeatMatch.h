#pragma once
// Compares analysed beats with the true ones, the way a rhythm game player would notice.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/analysis/AnalysisResult.h"

namespace tamsine::testaudio {

struct MatchStats {
    int matched = 0;   // true beats with an analysed beat within the tolerance (each used once)
    int truth = 0;     // true beats in the compared range
    int analysed = 0;  // analysed beats in the compared range
    double medianErrorSeconds = 0.0;  // analysed minus true, over the matches
    double FMeasure() const {
        if (truth == 0 || analysed == 0) return 0.0;
        const double p = static_cast<double>(matched) / analysed;
        const double r = static_cast<double>(matched) / truth;
        return p + r > 0.0 ? 2.0 * p * r / (p + r) : 0.0;
    }
};

// Only beats in [from, to] count; tolerance as in common beat-tracking evaluations (70 ms).
inline MatchStats MatchBeats(const std::vector<engine::analysis::Beat>& analysed,
                             const std::vector<double>& truth, double from, double to,
                             double tolerance = 0.07) {
    MatchStats stats;
    std::vector<double> errors;
    std::vector<bool> used(analysed.size(), false);
    for (double t : truth) {
        if (t < from || t > to) continue;
        ++stats.truth;
        int best = -1;
        for (std::size_t i = 0; i < analysed.size(); ++i) {
            if (used[i] || std::fabs(analysed[i].time - t) > tolerance) continue;
            if (best < 0 || std::fabs(analysed[i].time - t) <
                                std::fabs(analysed[static_cast<std::size_t>(best)].time - t)) {
                best = static_cast<int>(i);
            }
        }
        if (best >= 0) {
            used[static_cast<std::size_t>(best)] = true;
            ++stats.matched;
            errors.push_back(analysed[static_cast<std::size_t>(best)].time - t);
        }
    }
    for (const auto& b : analysed)
        stats.analysed += (b.time >= from - tolerance && b.time <= to + tolerance) ? 1 : 0;
    if (!errors.empty()) {
        std::sort(errors.begin(), errors.end());
        stats.medianErrorSeconds = errors[errors.size() / 2];
    }
    return stats;
}

}  // namespace tamsine::testaudio
