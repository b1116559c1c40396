#include <gtest/gtest.h>

#include <optional>

#include "Path/HitWindow.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

struct WindowCase {
    const char* name;
    HitWindow window;
    std::optional<double> music;
    float frameClock;
    bool inside;
};

TEST(HitWindow, MusicBoundsRuleWhileTheClockLivesTheFrameClockCopyOtherwise) {
    const HitWindow onMusic = HitWindow::OnMusic(2.0, 3.0, 0.25f);  // frame-clock copy 1.75 .. 2.75
    const WindowCase cases[] = {
        {"start included", onMusic, 2.0, 0, true},
        {"end included", onMusic, 3.0, 0, true},
        {"before", onMusic, 1.999, 2.5f, false},  // the frame clock is not asked while music rules
        {"after", onMusic, 3.001, 2.5f, false},
        {"no clock: copy, inside", onMusic, std::nullopt, 2.75f, true},
        {"no clock: copy, after", onMusic, std::nullopt, 2.76f, false},
        {"frame clock only, clock alive", HitWindow::OnFrameClock(1.0f, 1.5f), 99.0, 1.25f, true},
        {"frame clock only, outside", HitWindow::OnFrameClock(1.0f, 1.5f), 1.25, 1.6f, false},
        {"closed", HitWindow{}, 0.0, 0, false},
        {"half open is closed", HitWindow{2.0, -1, -1, -1}, 2.0, 2.0f, false},
    };
    for (const WindowCase& c : cases)
        EXPECT_EQ(c.window.contains(c.music, c.frameClock), c.inside) << c.name;
    EXPECT_EQ(onMusic.startRealtime, 1.75f);
    EXPECT_EQ(onMusic.endRealtime, 2.75f);
    EXPECT_FALSE(HitWindow{}.isOpen());
    EXPECT_TRUE(HitWindow::OnFrameClock(0, 1).isOpen());
}

TEST(PlayState, TheTargetIsWhatAPressWouldStrikeAndTheWindowsAreTheJudgementsOwn) {
    PlayField f;
    f.Begin(EvenBeats(8, 1.0f, 0.5f));  // key 4 makes segment 2 a gap
    f.PlaceObstacle(5);
    Handle<Obstacle> first(f.PlaceObstacle(1));

    // Waiting for beat 0: the obstacle on point 1 is in reach although no window is open yet.
    PlayState s = f.gen->playState();
    EXPECT_EQ(s.outcome, PlayOutcome::Running);
    EXPECT_EQ(s.segment, 0);
    EXPECT_EQ(s.target.kind, PlayTarget::Kind::Obstacle);
    EXPECT_EQ(s.target.point, 1);
    EXPECT_EQ(s.target.musicTime, 1.5f);
    EXPECT_FALSE(s.InObstacleWindow());
    f.gen->RegisterHitOnDisconnect();
    EXPECT_EQ(f.gen->playState().score, 1);

    // Setting out on segment 1 opens the gap's window: from its beat to the beat after the gap
    // plus the pause.
    ASSERT_TRUE(f.StepToMusic(1.6));
    s = f.gen->playState();
    EXPECT_EQ(s.gapSegment, 2);
    EXPECT_EQ(s.gapWindow, f.gen->gapWindow());
    EXPECT_EQ(s.gapWindow.startMusic, 1.5);
    EXPECT_EQ(s.gapWindow.endMusic, 3.0);
    ASSERT_TRUE(s.musicTime);
    EXPECT_EQ(*s.musicTime, f.music());
    EXPECT_TRUE(s.InGapWindow());
    EXPECT_EQ(s.target.kind, PlayTarget::Kind::Gap);
    EXPECT_EQ(s.target.point, 3);
    EXPECT_EQ(s.target.musicTime, 2.0f);  // the gap starts at beat 2
    f.gen->RegisterHitOnDisconnect();
    s = f.gen->playState();
    EXPECT_TRUE(s.gapHitRegistered);
    EXPECT_FALSE(s.gapWindow.isOpen());
    EXPECT_EQ(s.target.kind, PlayTarget::Kind::None);

    // On segment 4 the obstacle window of point 5 is open.
    ASSERT_TRUE(f.StepToMusic(3.1));
    s = f.gen->playState();
    EXPECT_EQ(s.obstaclePoint, 5);
    EXPECT_TRUE(s.InObstacleWindow());
    EXPECT_EQ(s.obstacleWindow.startMusic, 3.0);
    EXPECT_EQ(s.obstacleWindow.endMusic, 3.5);
    EXPECT_EQ(s.target.kind, PlayTarget::Kind::Obstacle);
    EXPECT_EQ(s.target.point, 5);
    EXPECT_EQ(s.target.musicTime, 3.5f);
}

TEST(PlayState, WithoutAMusicClockTheViewMakesNone) {
    PlayField f;
    f.Begin(EvenBeats(4, 1.0f, 0.5f));
    DestroyImmediate(f.amm->gameObject());
    const PlayState s = f.gen->playState();
    EXPECT_FALSE(s.musicTime);
    EXPECT_EQ(AdvancedMusicManager::Existing(), nullptr);
}

}  // namespace
}  // namespace game::test
