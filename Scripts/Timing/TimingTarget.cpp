/*
 * Looks up the beat time of each bug and gap point and merges both sets into one list ordered by
 * time.
 */
#include "Timing/TimingTarget.h"

#include <algorithm>

namespace game {

std::vector<TimingTarget> BuildTargets(const std::vector<float>& beatTimes,
                                       const std::set<int32_t>& bugPoints,
                                       const std::set<int32_t>& gapStarts) {
    std::vector<TimingTarget> out;
    auto add = [&](TimingTarget::Kind kind, int32_t point) {
        // The sign is tested first, since a negative point cast to size_t would become a huge
        // index.
        if (point < 0 || static_cast<size_t>(point) >= beatTimes.size()) return;
        out.push_back({kind, point, static_cast<double>(beatTimes[static_cast<size_t>(point)])});
    };
    for (int32_t k : bugPoints)
        add(TimingTarget::Kind::Bug, k);
    for (int32_t d : gapStarts)
        add(TimingTarget::Kind::Gap, d);
    // Needed because the bugs are all added before the gaps: bugs 2 and 6 with a gap at 4 arrive
    // as 2, 6, 4. Equal times are settled by point, then by kind.
    std::stable_sort(out.begin(), out.end(), [](const TimingTarget& a, const TimingTarget& b) {
        if (a.time != b.time) return a.time < b.time;
        if (a.point != b.point) return a.point < b.point;
        return a.kind == TimingTarget::Kind::Bug && b.kind == TimingTarget::Kind::Gap;
    });
    return out;
}

}  // namespace game
