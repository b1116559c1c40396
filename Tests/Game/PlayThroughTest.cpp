// Whole play-throughs of the built-in level on a 340-beat song at 120 bpm.
#include <gtest/gtest.h>

#include "ProjectBase/UI/UIManager.h"
#include "Tests/Game/PlayField.h"
#include "UI/FailPanel.h"

namespace game::test {
namespace {

constexpr float kSongSeconds = 172.0f;  // the last beat is at 170.5 s

struct PlayThrough : ::testing::Test {
    PlayThrough() {
        f.UseTemplates();
        f.Begin(EvenBeats(340, 1.0f, 0.5f), kSongSeconds);
    }
    // Plays until `seconds` of frames have passed; `player` may press buttons before each frame.
    template <class F>
    void Play(double seconds, F&& player) {
        const auto frames = static_cast<int>(seconds * 64);
        for (int i = 0; i < frames; ++i) {
            player();
            f.w.Step();
        }
    }
    PlayField f;
};

TEST_F(PlayThrough, WithoutPressesTheTenthMissFails) {
    Play(kSongSeconds + 5, [] {});
    // The obstacles of keys 6, 8, 14, 16, 20, 24, 26, 27, 28 and 29 are missed; the last of
    // them, on point 28, is the tenth.
    EXPECT_EQ(f.gen->failCount, 10);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Missed obstacle at "), 10);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Missed obstacle at 5, failCount=1"), 1);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Missed obstacle at 28, failCount=10"), 1);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Fail limit reached — stopping music and showing FailPanel"), 1);
    EXPECT_EQ(f.w.CountLog("停止播放音乐"), 1);
    EXPECT_EQ(f.w.CountLog("PlayHurtFlash"), 10);
    EXPECT_FALSE(f.amm->isPlaying);
    EXPECT_EQ(f.gen->playerScore, 0);
    EXPECT_EQ(f.gen->playState().outcome, PlayOutcome::Failed);
    EXPECT_EQ(f.gen->playState().misses, 10);
    EXPECT_TRUE(f.scores.empty());
    EXPECT_TRUE(f.wins.empty());  // stopped short of the last beat: never a win
    EXPECT_EQ(f.w->routines().Count(), 0u);
    EXPECT_LT(Vector3::Distance(f.at(), f.point(28)), 1e-4f);  // the player stays where it failed
    // Shown on the Mid layer under its registry name.
    auto* panel = UIManager::Instance().GetPanel<FailPanel>("FailPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->name, "FailPanel");
    EXPECT_EQ(GameObject::Find("FailPanel"), panel->gameObject());
}

TEST_F(PlayThrough, AScriptedPlayerHittingEveryObstacleAndGapWins) {
    int presses = 0;
    auto press = [&] {
        ++presses;
        f.pc->PlayTurnAttack();
        f.gen->RegisterHitOnDisconnect();
    };
    Play(kSongSeconds + 3, [&] {
        LineGenerator& g = *f.gen;
        if (g.activeObstaclePoint >= 0 && g.obstaclesAtPoint.count(g.activeObstaclePoint))
            press();
        else if (g.activeDisconnectSegment >= 0 && !g.disconnectHitRegistered)
            press();
    });
    EXPECT_EQ(f.gen->failCount, 0);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Obstacle hit! Score: "), 94);
    EXPECT_TRUE(f.gen->obstaclesAtPoint.empty());
    // Forty gaps, but the back-to-back gaps of rows 156 and 157 score once: setting out on the
    // first of them opens the window of the second and clears the press taken for the first.
    EXPECT_EQ(f.w.CountLog("[LineGenerator] RegisterHitOnDisconnect: hit registered"), 40);
    EXPECT_EQ(f.w.CountLog("[LineGenerator] Disconnect hit! Score: "), 39);
    EXPECT_EQ(f.gen->playerScore, 94 + 39);
    EXPECT_EQ(presses, 94 + 40);
    EXPECT_EQ(f.scores.back(), 133);
    EXPECT_EQ(f.w.CountLog("328"), 0);   // a steady song: no segment starts late
    EXPECT_EQ(f.w.CountLog("488"), 40);  // every crossing ends with the miss marker
    EXPECT_EQ(f.amm->currentBeatIndex, 340);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_GT(f.wins.size(), 60u);  // every frame since the song ended
    EXPECT_TRUE(f.AtPoint(339));
    EXPECT_EQ(f.w.CountLog("Fail limit"), 0);
    EXPECT_EQ(f.gen->playState().outcome, PlayOutcome::Won);
}

// The autoplay bot's rule, read from the play state alone: press while the obstacle window or
// an unhit gap's window is open. Playing by the judgement's own windows, it misses nothing.
TEST_F(PlayThrough, PressingWhileThePlayStateShowsAnOpenWindowWins) {
    int presses = 0;
    Play(kSongSeconds + 3, [&] {
        const PlayState s = f.gen->playState();
        if ((s.obstaclePoint >= 0 && s.InObstacleWindow()) || (!s.gapHitRegistered && s.InGapWindow())) {
            ++presses;
            f.gen->RegisterHitOnDisconnect();
        }
    });
    const PlayState s = f.gen->playState();
    EXPECT_EQ(s.outcome, PlayOutcome::Won);
    EXPECT_EQ(s.misses, 0);
    EXPECT_EQ(s.score, 94 + 39);
    EXPECT_EQ(presses, 94 + 40);
}

}  // namespace
}  // namespace game::test
