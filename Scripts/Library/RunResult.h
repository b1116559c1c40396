#pragma once
// What one finished run leaves behind: the figures the results screen shows and the best
// scores keep.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct RunResult {
    std::string songKey;  // the song's analysis cache key
    std::string songTitle;
    std::string difficulty;  // "Easy", "Normal", "Hard"
    std::string mode;        // "classic" or "precise"
    bool won = false;
    int32_t score = 0;
    int32_t hits = 0;    // obstacles struck and gaps cleared
    int32_t misses = 0;  // counted towards the fail limit
    int32_t maxCombo = 0;
    // Grade counts in the judge's order (best first), and the signed hit errors in
    // milliseconds (negative: early), when the judge measured them.
    std::vector<std::string> gradeNames;
    std::vector<int32_t> gradeCounts;
    std::vector<float> hitErrorsMs;
    int32_t stray = 0;  // presses that judged nothing
    // The judge's accuracy in [0, 1] under the Precise rules (points over the most the judged
    // targets could give); unset under the Classic rules.
    std::optional<float> judgeAccuracy;
    // The offset the run's presses suggest (Precise, enough presses), and the one in force.
    std::optional<int32_t> suggestedOffsetMs;
    int32_t offsetMs = 0;

    // The judge's accuracy when it graded the run; else hits over hits and misses (0 when
    // nothing was judged).
    float accuracy() const {
        if (judgeAccuracy) return *judgeAccuracy;
        const int32_t judged = hits + misses;
        return judged > 0 ? static_cast<float>(hits) / static_cast<float>(judged) : 0.0f;
    }
    // "F" for a failed run; a won one is ranked on the judge's scale when it graded the run.
    std::string rank() const;
};

// The letter for an accuracy in [0, 1] on a won run; a failed run is "F".
std::string RankFor(float accuracy, bool won);

// Early/late summary of hit errors for the histogram.
struct HitErrorSummary {
    float meanMs = 0;
    float spreadMs = 0;         // standard deviation
    std::vector<int32_t> bins;  // counts per bin, from the earliest
    float binWidthMs = 0;
    float firstBinMs = 0;  // left edge of the first bin
    // The offset change that would centre the errors on zero, in whole ms.
    int32_t suggestedOffsetChangeMs = 0;
};
HitErrorSummary SummariseHitErrors(const std::vector<float>& errorsMs, int32_t binCount = 15,
                                   float rangeMs = 180);

}  // namespace game
