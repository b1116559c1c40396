#include <gtest/gtest.h>

#include "Engine/core/Format.h"
#include "Path/PathText.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

constexpr double kFrame = 1.0 / 64;

TEST(Traversal, WaitsOnPointZeroForTheFirstBeatThenMovesOneSegmentPerBeat) {
    PlayField f;
    f.Begin({2.0f, 2.5f, 3.0f});
    ASSERT_EQ(f.gen->pathPoints.size(), 3u);
    EXPECT_TRUE(f.AtPoint(0));  // placed before the song starts
    EXPECT_EQ(f.gen->currentSegmentIndex, 0);

    ASSERT_TRUE(f.StepUntil([&] { return !f.AtPoint(0); }));
    EXPECT_EQ(f.music(), 2.0);  // not a frame earlier
    const int64_t leftAt = f.w->time().frameCount;
    // Half a second of frames later it stands on point 1: the first step counts in the frame
    // in which the segment was set up.
    ASSERT_TRUE(f.StepUntil([&] { return f.AtPoint(1); }));
    EXPECT_EQ(f.w->time().frameCount - leftAt, 31);
    EXPECT_EQ(f.w.CountLog("512"), 0);
    f.w.Step();
    EXPECT_EQ(f.w.CountLog("512"), 1);
    ASSERT_TRUE(f.StepUntil([&] { return f.AtPoint(2); }));
    EXPECT_NEAR(f.music(), 3.0, kFrame);
}

TEST(Traversal, OnePointPathEndsAtOnce) {
    PlayField f;
    f.Begin({1.0f});
    EXPECT_TRUE(f.AtPoint(0));
    EXPECT_EQ(f.w->routines().Count(), 0u);
    EXPECT_EQ(f.gen->currentSegmentIndex, -1);
}

// Runs frames of 1/64 s until the music clock shows `t`, then one frame of `jump` seconds.
void LongFrameAt(PlayField& f, double t, double jump) {
    ASSERT_TRUE(f.StepToMusic(t));
    f.w.host().SetFrameStep(jump);
    f.w.Step();
    f.w.host().SetFrameStep(kFrame);
}

TEST(Traversal, LateSegmentsJumpToTheirEndWithoutWindowOrMiss) {
    PlayField f;
    f.Begin({1.0f, 1.25f, 1.5f, 4.0f, 4.5f});
    f.PlaceObstacle(1);
    f.PlaceObstacle(2);
    // The music jumps past beats 0 and 1 while segment 0 waits for its start: both segments
    // are late, the second exactly so (its end beat equals the music time: late).
    LongFrameAt(f, 0.25, 1.25 - kFrame);
    f.w.Step();
    EXPECT_EQ(f.music(), 1.5);
    EXPECT_EQ(f.w.CountLog("328 [LineGenerator] Moved across disconnect to point 1 at (3.00, 0.00, 0.00)"),
              1);
    EXPECT_EQ(f.w.CountLog("328 [LineGenerator] Moved across disconnect to point 2 at (4.50, 0.00, 0.00)"),
              1);
    EXPECT_TRUE(f.AtPoint(2));
    EXPECT_EQ(f.gen->failCount, 0);
    EXPECT_EQ(f.gen->obstaclesAtPoint.size(), 2u);  // neither obstacle was judged
    EXPECT_EQ(f.gen->activeObstaclePoint, -1);
    EXPECT_EQ(f.w.CountLog("Missed obstacle"), 0);
    // Segment 2 (a gap) starts normally from there.
    EXPECT_EQ(f.w.CountLog("334"), 1);
    EXPECT_EQ(f.gen->currentSegmentIndex, 2);
}

TEST(Traversal, StartProgressTakesUpALateStartWithinTheSegment) {
    PlayField f;
    f.Begin({1.0f, 2.0f, 3.0f});
    LongFrameAt(f, 0.25, 1.0 - kFrame);  // the next frame shows music 1.25
    f.w.Step();
    EXPECT_EQ(f.music(), 1.25);
    // A quarter of the segment was already due; the move then runs over the remaining 0.75 s
    // of music on frame steps, and the first of them is taken in this frame.
    const float expected = 0.25f + 0.75f * (1.0f / 64 / 0.75f);
    EXPECT_NEAR(f.at().x, 1.5f + 1.5f * expected, 1e-5f);
}

TEST(Traversal, GapPausesThenCrossesOnTheRemainingMusic) {
    PlayField f;
    f.Begin({1.0f, 1.5f, 2.0f, 2.4f, 2.9f});  // segment 2 (points 2 to 3) is the gap of key 4
    ASSERT_EQ(f.gen->disconnectIndices, (std::set<int32_t>{2}));
    ASSERT_TRUE(f.StepToMusic(2.0));
    EXPECT_TRUE(f.AtPoint(2));
    // The pause is 0.9 of the 0.4 s segment, 0.36 s, counted in frame steps: 24 frames.
    for (int frame = 1; frame < 24; ++frame) {
        f.w.Step();
        EXPECT_TRUE(f.AtPoint(2)) << frame;
    }
    EXPECT_EQ(f.w.CountLog("485"), 0);
    f.w.Step();
    EXPECT_EQ(f.music(), 2.375);
    EXPECT_EQ(f.w.CountLog("485"), 1);  // crossing over the 0.025 s of music left
    EXPECT_FALSE(f.AtPoint(2));
    f.w.Step();
    EXPECT_EQ(f.w.CountLog("485"), 2);
    EXPECT_TRUE(f.AtPoint(3));
    EXPECT_EQ(f.w.CountLog("488"), 0);
    f.w.Step();
    EXPECT_EQ(f.w.CountLog("488"), 1);
    EXPECT_EQ(f.gen->hitWindowStartMusic, -1);
    EXPECT_EQ(f.gen->activeDisconnectSegment, -1);
}

TEST(Traversal, GapPauseIsCutOffByTheSegmentsEndBeat) {
    PlayField f;
    f.Begin({1.0f, 1.5f, 2.0f, 2.4f, 2.9f});
    ASSERT_TRUE(f.StepToMusic(2.0));
    // Slow frame clock, music on time: the 0.36 s pause would outlast the 0.4 s of music.
    Time::SetTimeScale(0.5f);
    ASSERT_TRUE(f.StepUntil([&] { return !f.AtPoint(2); }));
    EXPECT_EQ(f.music(), 2.40625);  // the first frame at or past beat 3
    EXPECT_EQ(f.w.CountLog("470"), 1);
    EXPECT_EQ(f.w.CountLog("485"), 0);
    EXPECT_EQ(f.w.CountLog("488"), 0);
    // Landed on point 3, and segment 3, whose beat has come, set out from it in the same frame.
    EXPECT_EQ(f.w.CountLog("334"), 4);
    EXPECT_LT(Vector3::Distance(f.at(), f.point(3)), 0.05f);
}

TEST(Traversal, DashBeforeAGapJumpsOverItAtTheNextSegmentStart) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(1.6));
    ASSERT_EQ(f.gen->currentSegmentIndex, 1);
    f.gen->RequestDash();
    EXPECT_EQ(f.gen->playerScore, 1);
    EXPECT_TRUE(f.w.HasLog("[LineGenerator] RequestDash -> forced advance to point 3"));
    EXPECT_FALSE(f.AtPoint(3));
    ASSERT_TRUE(f.StepToMusic(2.0));
    EXPECT_EQ(f.w.CountLog("272 [LineGenerator] Forced advance to point 3"), 1);
    EXPECT_TRUE(f.AtPoint(3));
    EXPECT_EQ(f.gen->forcedAdvanceToPointIndex, -1);
    // The gap segment is skipped entirely; the player waits on point 3 for beat 3.
    ASSERT_TRUE(f.StepUntil([&] { return !f.AtPoint(3); }));
    EXPECT_EQ(f.music(), 2.5);
    EXPECT_EQ(f.w.CountLog("485") + f.w.CountLog("488") + f.w.CountLog("470"), 0);
    EXPECT_EQ(f.w.CountLog("Disconnect hit!"), 0);
    EXPECT_EQ(f.gen->playerScore, 1);
}

TEST(Traversal, DashDuringAGapPauseLandsOnTheGapsEnd) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(2.1));
    ASSERT_EQ(f.gen->currentSegmentIndex, 2);
    ASSERT_TRUE(f.AtPoint(2));  // pausing
    f.gen->RequestDash();
    f.w.Step();
    EXPECT_EQ(f.w.CountLog("422 [LineGenerator] Forced advance during pause to point 3"), 1);
    EXPECT_TRUE(f.AtPoint(3));
    EXPECT_EQ(f.gen->hitWindowEndMusic, -1);
    ASSERT_TRUE(f.StepUntil([&] { return !f.AtPoint(3); }));
    EXPECT_EQ(f.music(), 2.5);  // the next segment starts at its own beat
    EXPECT_EQ(f.w.CountLog("485") + f.w.CountLog("488") + f.w.CountLog("470"), 0);
    EXPECT_EQ(f.gen->playerScore, 1);
}

TEST(Traversal, DashOnAPlainStretchScoresAndNeverMovesThePlayer) {
    auto run = [](bool dash, std::vector<Vector3>& path, int32_t& score) {
        PlayField f;
        f.Begin(EvenBeats(6, 1.0f, 0.5f));
        for (int frame = 0; frame < 200; ++frame) {
            if (dash && (frame == 70 || frame == 71 || frame == 90)) f.gen->RequestDash();
            f.w.Step();
            path.push_back(f.at());
        }
        score = f.gen->playerScore;
        EXPECT_EQ(f.w.CountLog("272") + f.w.CountLog("422"), 0);
    };
    std::vector<Vector3> plain, dashed;
    int32_t plainScore = 0, dashScore = 0;
    run(false, plain, plainScore);
    run(true, dashed, dashScore);
    EXPECT_EQ(plainScore, 0);
    EXPECT_EQ(dashScore, 3);  // +1 per press
    EXPECT_EQ(plain, dashed);
}

TEST(Traversal, MusicClockDestroyedWhileWaitingFallsBackToTheNominalBeat) {
    PlayField f;
    f.Begin(EvenBeats(6, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(0.5));
    DestroyImmediate(f.amm->gameObject());
    // Paced by the nominal 0.5 s beat on the frame clock alone, gap included.
    ASSERT_TRUE(f.StepUntil([&] { return f.AtPoint(5); }, 64 * 10));
    f.w.Step();
    EXPECT_GT(f.w.CountLog("620"), 0);
    EXPECT_EQ(f.w.CountLog("624"), 4);
    EXPECT_GT(f.w.CountLog("605"), 0);
    EXPECT_EQ(f.w.CountLog(
                  "609 [LineGenerator] Moved across disconnect (fallback) to point 3 at (9.00, 0.00, 0.00)"),
              1);
    f.w.Step();
    EXPECT_EQ(f.w->routines().Count(), 0u);
}

TEST(Traversal, MusicClockDestroyedDuringAGapPauseStillEnds) {
    PlayField f;
    f.Begin(EvenBeats(6, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(2.1));
    ASSERT_TRUE(f.AtPoint(2));
    DestroyImmediate(f.amm->gameObject());
    ASSERT_TRUE(f.StepUntil([&] { return f.AtPoint(5); }, 64 * 10));
    f.w.Step();
    EXPECT_EQ(f.w.CountLog("488"), 1);  // the gap finished on the last music reading
    EXPECT_EQ(f.w.CountLog("624"), 2);  // segments 3 and 4 in the fallback mode
}

TEST(Traversal, BeatsOutOfOrderAreRefusedInsteadOfPassedAtOnce) {
    PlayField f;
    f.Begin({1.0f, 3.0f, 2.0f, 2.5f, 0.5f, 4.0f}, 6.0f);
    EXPECT_TRUE(f.gen->pathPoints.empty());
    EXPECT_EQ(f.amm->refusedReason, "beats out of order at index 2");
    EXPECT_EQ(f.w->routines().Count(), 0u);
    f.w.Step(64 * 8);
    EXPECT_TRUE(f.wins.empty());
}

}  // namespace
}  // namespace game::test
