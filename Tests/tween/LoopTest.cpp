// Loops: counted and endless, restarting and incremental.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using Loops = TweenFixture;

TEST_F(Loops, RestartRoundsBeginFromTheStartValuesEachTime) {
    Tween t = Tweens::MoveYTo(tr, 1, 0.5f).Curve(Ease::Linear).Loop(3, LoopMode::Restart);
    EXPECT_NEAR(t.Duration(), 0.5f, 1e-6f);
    w.Step(48);  // 0.75 s: half way through round 2
    EXPECT_NEAR(tr->position().y, 0.5f, 1e-5f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    w.Step(40);  // 1.375 s: three quarters into round 3
    EXPECT_NEAR(tr->position().y, 0.75f, 1e-5f);
    w.Step(8);  // 1.5 s: the last round ends on the target
    EXPECT_EQ(tr->position().y, 1);
    EXPECT_FALSE(t.IsAlive());
}

TEST_F(Loops, IncrementalRoundsAddTheChangeAgain) {
    Tween t = Tweens::MoveYTo(tr, 1, 0.5f).Curve(Ease::Linear).Loop(3, LoopMode::Incremental);
    w.Step(80);  // 1.25 s: half way through round 3, which runs 2 → 3
    EXPECT_NEAR(tr->position().y, 2.5f, 1e-5f);
    w.Step(16);
    EXPECT_NEAR(tr->position().y, 3, 1e-5f);
    EXPECT_FALSE(t.IsAlive());
}

TEST_F(Loops, AnEndlessIncrementalFullTurnSpinsOnSteadily) {
    // The endless spin: 0 → 360 in 4 s, linear, incremental, without end.
    Tween spin = Tweens::RotateTo(tr, {0, 0, 360}, 4, RotateMode::FullTurn)
                     .Curve(Ease::Linear)
                     .LoopForever(LoopMode::Incremental);
    w.Step(64 * 5);  // 5 s: one turn and a quarter
    EXPECT_NEAR(tr->localEulerAngles().z, 90, 1e-2f);
    w.Step(64 * 40);
    EXPECT_NEAR(tr->localEulerAngles().z, 90, 1e-2f);
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_EQ(spin.CompletedLoops(), 11);
}

TEST_F(Loops, AnEndlessRestartLoopRepeatsTheSameRound) {
    Tween t = Tweens::ScaleXTo(tr, 3, 0.25f).Curve(Ease::Linear).LoopForever();
    for (int round = 0; round < 5; ++round) {
        w.Step(8);
        EXPECT_NEAR(tr->localScale().x, 2, 1e-5f) << "round " << round;
        w.Step(8);
    }
    EXPECT_TRUE(t.IsAlive());
}

TEST_F(Loops, ALongFrameCarriesOverIntoTheNextRound) {
    SetFrameStep(0.3125);  // 5/16 s
    Tweens::MoveYTo(tr, 1, 0.25f).Curve(Ease::Linear).Loop(4, LoopMode::Incremental);
    w.Step();  // one round and a quarter of the next
    EXPECT_NEAR(tr->position().y, 1.25f, 1e-5f);
    w.Step(2);  // 0.9375 s: three quarters into round 4
    EXPECT_NEAR(tr->position().y, 3.75f, 1e-5f);
}

TEST_F(Loops, AnEndlessLoopOfNoLengthRunsOneRoundPerFrame) {
    int calls = 0;
    Tween seq = Tweens::Sequence().ThenCall([&] { ++calls; }).LoopForever();
    w.Step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(seq.IsAlive());
}

}  // namespace
}  // namespace engine::test
