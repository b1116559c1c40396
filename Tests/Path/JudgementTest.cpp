#include <gtest/gtest.h>

#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

TEST(Judgement, ObstacleAheadIsHitBeforeItsWindowOpensAndThePressIsJudgedAnew) {
    PlayField f;
    f.Begin({2.0f, 2.5f, 3.0f, 3.5f, 4.0f});
    f.PlaceObstacle(1);
    Handle<Obstacle> second(f.PlaceObstacle(2));
    f.w.Step(10);
    ASSERT_EQ(f.gen->currentSegmentIndex, 0);   // still waiting for beat 0
    ASSERT_EQ(f.gen->activeObstaclePoint, -1);  // no window yet
    Handle<GameObject> first(f.gen->obstaclesAtPoint.at(1).Get());

    f.gen->RegisterHitOnDisconnect();
    EXPECT_EQ(f.gen->playerScore, 1);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Obstacle hit! Score: 1"), 1);
    EXPECT_EQ(f.gen->obstaclesAtPoint.count(1), 0u);
    // The next press is judged anew: point 2 is out of reach and there is no gap: nothing.
    f.w.ClearLogs();
    f.gen->RegisterHitOnDisconnect();
    EXPECT_EQ(f.gen->playerScore, 1);
    EXPECT_TRUE(f.w.Messages().empty());
    EXPECT_TRUE(second);

    // The struck obstacle collapses over 0.18 s and is destroyed; its segment counts no miss.
    f.w.StepSeconds(0.2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(f.StepToMusic(2.6));
    EXPECT_EQ(f.gen->failCount, 0);
}

TEST(Judgement, PressInsideTheObstacleWindowHitsTheActiveObstacle) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));
    f.PlaceObstacle(5);  // key 6's row
    ASSERT_TRUE(f.StepToMusic(3.1));
    ASSERT_EQ(f.gen->currentSegmentIndex, 4);
    ASSERT_EQ(f.gen->activeObstaclePoint, 5);
    EXPECT_EQ(f.gen->obstacleWindowStartMusic, 3.0);
    EXPECT_EQ(f.gen->obstacleWindowEndMusic, 3.5);
    // The frame-clock copy is shifted by the offset of the two clocks at opening.
    EXPECT_NEAR(f.gen->obstacleWindowEndRealtime - f.gen->obstacleWindowStartRealtime, 0.5f, 1e-6f);
    f.gen->RegisterHitOnDisconnect();
    EXPECT_EQ(f.gen->playerScore, 1);
    EXPECT_EQ(f.gen->activeObstaclePoint, -1);
    EXPECT_EQ(f.gen->obstacleWindowStartMusic, -1);
    EXPECT_EQ(f.gen->obstacleWindowEndRealtime, -1);
}

TEST(Judgement, AnObstacleReachedUnhitIsAMiss) {
    PlayField f;
    f.Begin({1.0f, 1.5f, 2.0f, 2.5f});
    Handle<Obstacle> obstacle(f.PlaceObstacle(1));
    ASSERT_TRUE(f.StepUntil([&] { return f.gen->failCount > 0; }));
    // Counted on arrival; the next segment, whose beat has come, set out in the same frame.
    EXPECT_LT(Vector3::Distance(f.at(), f.point(1)), 0.05f);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Missed obstacle at 1, failCount=1"), 1);
    EXPECT_EQ(f.w.CountLog("PlayHurtFlash"), 1);
    EXPECT_EQ(f.gen->obstaclesAtPoint.count(1), 0u);
    EXPECT_TRUE(obstacle);  // forgotten, not destroyed
}

TEST(Judgement, TwoPressesInOneGapWindowScoreOnce) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(1.6));  // on segment 1, before the gap of segment 2
    ASSERT_EQ(f.gen->activeDisconnectSegment, 2);
    EXPECT_EQ(f.gen->hitWindowStartMusic, 1.5);
    EXPECT_EQ(f.gen->hitWindowEndMusic, 2.5 + 0.5);  // the gap's end beat plus the pause
    f.gen->RegisterHitOnDisconnect();
    EXPECT_TRUE(f.gen->disconnectHitRegistered);
    EXPECT_EQ(f.gen->hitWindowStartMusic, -1);  // closed by the accepted press
    f.w.Step(3);
    f.gen->RegisterHitOnDisconnect();
    EXPECT_EQ(f.w.CountLog("[LineGenerator] RegisterHitOnDisconnect: hit registered"), 1);
    EXPECT_EQ(f.gen->playerScore, 0);  // scored by the traversal, at the pause's end
    ASSERT_TRUE(f.StepUntil([&] { return f.gen->playerScore > 0; }));
    EXPECT_NEAR(f.music(), 2.0 + 0.45, 1.0 / 64 + 1e-9);  // pause: 0.9 of the 0.5 s segment
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Disconnect hit! Score: 1"), 1);
    ASSERT_TRUE(f.StepToMusic(3.2));
    EXPECT_EQ(f.gen->playerScore, 1);
}

TEST(Judgement, WindowBoundsIncludeTheirEnds) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(1.6));
    // Put the music clock exactly on the window's closing bound.
    f.gen->hitWindowEndMusic = f.music();
    f.gen->RegisterHitOnDisconnect();
    EXPECT_TRUE(f.gen->disconnectHitRegistered);
}

TEST(Judgement, APressOutsideEveryWindowWithNothingInReachDoesNothing) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));
    ASSERT_TRUE(f.StepToMusic(1.1));  // segment 0: no gap ahead, no obstacle
    f.w.ClearLogs();
    f.gen->RegisterHitOnDisconnect();
    EXPECT_FALSE(f.gen->disconnectHitRegistered);
    EXPECT_TRUE(f.w.Messages().empty());
}

TEST(Judgement, ScoreIsAnnouncedOncePerFrameWithTheLatestValue) {
    PlayField f;
    f.gen->playerScore = 5;  // a starting score set in the scene is not announced
    f.Begin({2.0f, 2.5f, 3.0f});
    f.PlaceObstacle(1);
    f.w.Step(2);
    EXPECT_TRUE(f.scores.empty());
    f.gen->RegisterHitOnDisconnect();  // 6
    f.gen->RequestDash();              // 7
    f.w.Step();
    EXPECT_EQ(f.scores, (std::vector<int32_t>{7}));
    f.w.Step(5);
    EXPECT_EQ(f.scores, (std::vector<int32_t>{7}));
    EXPECT_EQ(f.gen->scoreCheck, 7);
}

}  // namespace
}  // namespace game::test
