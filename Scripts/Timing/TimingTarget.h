#pragma once
// What a press is judged against: the music time at which the character reaches a bug's point,
// or the first point of a gap.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace game {

struct TimingTarget {
    enum class Kind : uint8_t { Bug, Gap };
    Kind kind = Kind::Bug;
    int32_t point = 0;  // the bug's point, or the gap's first point
    double time = 0;    // seconds of music time
};

// The targets of a path in time order: a bug on point k is due at beat k; a gap from point d to
// d + 1 is due at beat d. A point that carries a bug and starts a gap gives both, the bug first.
// Points without a beat are left out.
std::vector<TimingTarget> BuildTargets(const std::vector<float>& beatTimes,
                                       const std::set<int32_t>& bugPoints,
                                       const std::set<int32_t>& gapStarts);

}  // namespace game
