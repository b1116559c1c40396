/*
 * Keeps the running tally of judgements and derives accuracy and error statistics from it on
 * request. Record is the single place here that changes the counts, so points, errors, the recent
 * window and the combo move together. The derived values are computed anew on each call, and an
 * empty tally has a fixed answer instead of a division by zero.
 */
#include "Timing/TimingStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace game {

void TimingStats::Record(const Judgement& j) {
    switch (j.kind) {
        case Judgement::Kind::Stray:
            ++stray;
            break;
        case Judgement::Kind::Missed:
            ++miss;
            break;
        case Judgement::Kind::Judged:
            switch (j.grade) {
                case Grade::Perfect:
                    ++perfect;
                    break;
                case Grade::Good:
                    ++good;
                    break;
                case Grade::Ok:
                    ++ok;
                    break;
                // A press too far off shares the miss count with unpressed targets, but unlike
                // them it also leaves an error below.
                case Grade::Miss:
                    ++miss;
                    break;
            }
            points += GradePoints(j.grade);
            errors.push_back(j.error);
            recent.push_back(j.error);
            // One error is added per call, so dropping one is enough to hold the window at
            // kRecent.
            if (recent.size() > kRecent) recent.pop_front();
            break;
    }
    // Strays and misses both reset the combo, though a stray leaves accuracy untouched.
    if (j.breaksCombo()) {
        combo = 0;
    } else {
        ++combo;
        maxCombo = std::max(maxCombo, combo);
    }
}

double TimingStats::accuracy() const {
    const int32_t n = judged();
    if (n == 0) return 100;
    // 300 is the points of a Perfect. One Perfect, one Good and one miss give 400 of 900, about
    // 44.4 percent.
    return 100.0 * static_cast<double>(points) / (300.0 * n);
}

double TimingStats::meanError() const {
    if (errors.empty()) return 0;
    return std::accumulate(errors.begin(), errors.end(), 0.0) / static_cast<double>(errors.size());
}

double TimingStats::sdError() const {
    if (errors.empty()) return 0;
    const double mean = meanError();
    double sum = 0;
    for (double e : errors)
        sum += (e - mean) * (e - mean);
    return std::sqrt(sum / static_cast<double>(errors.size()));
}

double TimingStats::medianError() const {
    return Median(errors);
}

double TimingStats::recentMean() const {
    if (recent.empty()) return 0;
    return std::accumulate(recent.begin(), recent.end(), 0.0) / static_cast<double>(recent.size());
}

// Taken by value because the selection below reorders the list; the caller's errors must stay in
// order.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    // Puts the upper middle value in its sorted place with nothing greater before it, so the lower
    // middle one is the largest of the front part. For {4, 1, 3, 2}, mid is 2, upper 3, lower 2
    // and the median 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

}  // namespace game
