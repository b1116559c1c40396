#include <gtest/gtest.h>

#include "Path/TraversalPlan.h"

namespace game {
namespace {

struct Row {
    int32_t index;
    float start, end, length;
    bool isGap, gapAhead;
    float pause;
    double gapWindowEnd;
};

void ExpectRows(const std::vector<SegmentPlan>& plan, const std::vector<Row>& rows) {
    ASSERT_EQ(plan.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const SegmentPlan& p = plan[k];
        const Row& r = rows[k];
        SCOPED_TRACE("segment " + std::to_string(r.index));
        EXPECT_EQ(p.index, r.index);
        EXPECT_FLOAT_EQ(p.startMusic, r.start);
        EXPECT_FLOAT_EQ(p.endMusic, r.end);
        EXPECT_FLOAT_EQ(p.length, r.length);
        EXPECT_EQ(p.isGap, r.isGap);
        EXPECT_EQ(p.gapAhead, r.gapAhead);
        EXPECT_FLOAT_EQ(p.pauseTime, r.pause);
        EXPECT_DOUBLE_EQ(p.gapWindowEndMusic, r.gapWindowEnd);
        // Both windows open at the segment's beat; the obstacle's closes at its end.
        EXPECT_DOUBLE_EQ(p.gapWindowStartMusic, static_cast<double>(r.start));
        EXPECT_DOUBLE_EQ(p.obstacleWindowStartMusic, static_cast<double>(r.start));
        EXPECT_DOUBLE_EQ(p.obstacleWindowEndMusic, static_cast<double>(r.end));
    }
}

TEST(TraversalPlan, SegmentsFollowTheBeatsAndTheGapsTheirNeighbours) {
    TraversalTiming t;
    t.beatTimes = {1.0f, 1.5f, 2.0f, 2.4f, 3.0f};
    t.hasAnalysis = true;
    t.beatDuration = 0.5f;
    t.disconnectIntervalTime = 0.5f;
    // Segment 2 (2.0 -> 2.4, 0.4 s of music) is a gap: it pauses 0.36 s at most (0.9 of it), and
    // segment 1 before it opens its window until the beat after the gap (2.4) plus 0.5. Segment 3
    // is a gap too; segment 2 opens its window, which, with no beat after that gap, runs to the
    // last beat plus one segment length.
    ExpectRows(PlanTraversal(t, {2, 3}, 5), {
                                                {0, 1.0f, 1.5f, 0.5f, false, false, 0.45f, 2.0 + 0.5},
                                                {1, 1.5f, 2.0f, 0.5f, false, true, 0.45f, 2.4f + 0.5},
                                                {2, 2.0f, 2.4f, 0.4f, true, true, 0.36f, 3.0f + 0.5},
                                                {3, 2.4f, 3.0f, 0.6f, true, false, 0.5f, 3.0f + 0.6f + 0.5},
                                            });
}

TEST(TraversalPlan, WithoutBeatsForASegmentItLastsOneNominalBeat) {
    TraversalTiming t;
    t.beatDuration = 0.75f;
    t.disconnectIntervalTime = 2.0f;  // longer than a beat: the pauses are held to 0.9 of it
    // No analysis: every segment from 0 to one beat length.
    for (const SegmentPlan& p : PlanTraversal(t, {1}, 3)) {
        EXPECT_EQ(p.startMusic, 0.0f);
        EXPECT_EQ(p.endMusic, 0.75f);
        EXPECT_FLOAT_EQ(p.pauseTime, 0.675f);
        EXPECT_FLOAT_EQ(p.fallbackPause, 0.675f);
        EXPECT_NEAR(p.fallbackCrossing, 0.075f, 1e-6f);
    }
    // More points than beats: past the last beat a segment starts at 0 again; the segment from
    // the last beat lasts one nominal beat.
    t.hasAnalysis = true;
    t.beatTimes = {4.0f, 4.5f};
    const auto plan = PlanTraversal(t, {}, 4);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].endMusic, 4.5f);
    EXPECT_EQ(plan[1].startMusic, 4.5f);
    EXPECT_EQ(plan[1].endMusic, 5.25f);
    EXPECT_EQ(plan[2].startMusic, 0.0f);
    EXPECT_EQ(plan[2].endMusic, 0.75f);
}

TEST(TraversalPlan, EdgeLengthsAndIntervals) {
    TraversalTiming t;
    t.hasAnalysis = true;
    t.beatTimes = {1.0f, 1.0f, 2.0f};  // two beats at once: a segment of no length
    t.beatDuration = 0.5f;
    t.disconnectIntervalTime = -1.0f;  // a negative interval pauses not at all
    const SegmentPlan same = PlanSegment(t, {0}, 0);
    EXPECT_FLOAT_EQ(same.length, 1e-4f);
    EXPECT_EQ(same.pauseTime, 0.0f);
    EXPECT_EQ(same.fallbackPause, 0.0f);
    EXPECT_FLOAT_EQ(same.fallbackCrossing, 0.5f);
    EXPECT_TRUE(same.isGap);
    EXPECT_FALSE(same.gapAhead);
    EXPECT_TRUE(PlanTraversal(t, {}, 1).empty());  // one point: nothing to traverse
}

}  // namespace
}  // namespace game
