#pragma once
// The timing of the traversal, segment by segment: when each segment starts and ends on the
// music clock, whether it is a gap or leads into one, how long a gap pauses, and the bounds of
// the windows it opens. Pure: the traversal plans each segment as it sets out on it, and the
// tests check the plan as a table.
#include <cstdint>
#include <set>
#include <vector>

namespace game {

// What the plan is made from: the beat times as they were when the run began (the music clock
// may go away, the times stay), the nominal beat length and the gap interval.
struct TraversalTiming {
    std::vector<float> beatTimes;
    bool hasAnalysis = false;
    float beatDuration = 0.5f;
    float disconnectIntervalTime = 0.5f;
};

// Segment i runs from point i to point i + 1.
struct SegmentPlan {
    int32_t index = 0;
    float startMusic = 0, endMusic = 0;  // its beat and the next one (or one beat length on)
    float length = 0;                    // end - start, at least 1e-4 s
    bool isGap = false;                  // the segment is a gap
    bool gapAhead = false;               // the next segment is a gap: this one opens its window
    // Music-driven: a gap's pause at its start, within [0, 0.9 of the segment].
    float pauseTime = 0;
    // The window a gap ahead opens: from this segment's beat to the beat after the gap, plus the
    // gap interval; and the window of an obstacle at this segment's end: the segment itself.
    double gapWindowStartMusic = -1, gapWindowEndMusic = -1;
    double obstacleWindowStartMusic = -1, obstacleWindowEndMusic = -1;
    // Without a music clock: a gap's pause within [0, 0.9 beat], and the crossing after it.
    float fallbackPause = 0;
    float fallbackCrossing = 0;
};

SegmentPlan PlanSegment(const TraversalTiming& timing, const std::set<int32_t>& gaps, int32_t index);

// Every segment of a path of `pointCount` points.
std::vector<SegmentPlan> PlanTraversal(const TraversalTiming& timing, const std::set<int32_t>& gaps,
                                       int32_t pointCount);

}  // namespace game
