/*
 * Works out each segment's times from the beat list alone, falling back on the nominal beat length
 * where beats run out. PlanTraversal is PlanSegment repeated over the path, so both give the same
 * numbers.
 */
#include "Path/TraversalPlan.h"

#include <algorithm>

namespace game {

// The index must not be negative, as only its upper end is checked against the beats.
SegmentPlan PlanSegment(const TraversalTiming& timing, const std::set<int32_t>& gaps, int32_t i) {
    const auto& beats = timing.beatTimes;
    const auto beatCount = static_cast<int32_t>(beats.size());
    auto beat = [&](int32_t k) { return beats[static_cast<size_t>(k)]; };

    SegmentPlan p;
    p.index = i;
    p.isGap = gaps.count(i) > 0;
    p.gapAhead = gaps.count(i + 1) > 0;
    p.startMusic = 0;
    p.endMusic = timing.beatDuration;
    if (timing.hasAnalysis && i < beatCount) {
        p.startMusic = beat(i);
        p.endMusic = i + 1 < beatCount ? beat(i + 1) : p.startMusic + timing.beatDuration;
    }
    // Equal or backward beats would give a zero or negative length; the floor keeps it positive.
    p.length = std::max(p.endMusic - p.startMusic, 1e-4f);
    // Beats at 1.0 and 1.4 with a 0.5 interval pause for 0.36, leaving time to cross.
    p.pauseTime = std::clamp(timing.disconnectIntervalTime, 0.0f, 0.9f * p.length);

    // The gap ahead stays open until the beat after the gap.
    float gapEnd = p.endMusic + p.length;
    // For beats 1.0, 1.5, 2.0 and segment 0 this is 2.0; segment 1 extrapolates to 2.5.
    if (i + 2 < beatCount)
        gapEnd = beat(i + 2);
    else if (i + 1 < beatCount)
        gapEnd = beat(i + 1) + p.length;
    p.gapWindowStartMusic = static_cast<double>(p.startMusic);
    p.gapWindowEndMusic = static_cast<double>(gapEnd) + static_cast<double>(timing.disconnectIntervalTime);
    p.obstacleWindowStartMusic = static_cast<double>(p.startMusic);
    p.obstacleWindowEndMusic = static_cast<double>(p.endMusic);

    p.fallbackPause = std::clamp(timing.disconnectIntervalTime, 0.0f, 0.9f * timing.beatDuration);
    p.fallbackCrossing = std::max(timing.beatDuration - p.fallbackPause, 1e-4f);
    return p;
}

std::vector<SegmentPlan> PlanTraversal(const TraversalTiming& timing, const std::set<int32_t>& gaps,
                                       int32_t pointCount) {
    std::vector<SegmentPlan> plan;
    // Five points give four segments; none or one gives an empty plan.
    for (int32_t i = 0; i + 1 < pointCount; ++i)
        plan.push_back(PlanSegment(timing, gaps, i));
    return plan;
}

}  // namespace game
