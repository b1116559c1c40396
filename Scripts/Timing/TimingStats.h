#pragma once
// The tally of a run's judged presses: counts per grade, stray presses, combo, points, and the
// timing errors from which the mean, spread and median come.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "Timing/Grade.h"
#include "Timing/TimingTarget.h"

namespace game {

enum class PressKind : uint8_t { Hit, Dash };

// What one press, or one closed window, came to.
struct Judgement {
    enum class Kind : uint8_t {
        Judged,  // a press judged a target (its grade may be Miss, early or late)
        Missed,  // a target's window closed without a press
        Stray,   // a press with no target near enough
    };
    Kind kind = Kind::Stray;
    Grade grade = Grade::Miss;
    double error = 0;  // seconds the press came after its target (negative: early); 0 unless Judged
    TimingTarget target;
    PressKind press = PressKind::Hit;
    // A stray hit press that costs a life as a miss does (the judge's rule against mashing).
    bool costsLife = false;

    bool breaksCombo() const { return kind != Kind::Judged || grade == Grade::Miss; }
    bool isMiss() const { return kind == Kind::Missed || (kind == Kind::Judged && grade == Grade::Miss); }
    // Whether this counts toward the run's fail: every miss, and a stray press that costs a life.
    bool countsAsMiss() const { return isMiss() || costsLife; }
};

struct TimingStats {
    static constexpr size_t kRecent = 20;  // presses the hit-error bar shows

    int32_t perfect = 0, good = 0, ok = 0, miss = 0, stray = 0;
    int32_t combo = 0, maxCombo = 0;
    int64_t points = 0;
    std::vector<double> errors;  // every judged press's error, seconds, in order
    std::deque<double> recent;   // the last kRecent of them

    void Record(const Judgement& j);
    // Targets judged so far, misses included.
    int32_t judged() const { return perfect + good + ok + miss; }
    // Presses that judged a target (the ones with an error).
    size_t pressesJudged() const { return errors.size(); }
    // Points as a share of the most the judged targets could give, in percent; 100 before any.
    double accuracy() const;
    double meanError() const;
    // The spread (population standard deviation) of the errors.
    double sdError() const;
    double medianError() const;
    double recentMean() const;
};

// The median; the mean of the middle two for an even count; 0 for none.
double Median(std::vector<double> values);

}  // namespace game
