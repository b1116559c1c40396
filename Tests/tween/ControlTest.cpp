// Pause, play, restart, stop and finish, by handle and by target.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using Control = TweenFixture;
using Journal = std::vector<std::string>;

// With a linear curve the value equals the share of time played: 16 steps of 1/64 s give 0.25. The
// 32 paused steps must not count, so 16 more lead to 0.5 and not to the end.
TEST_F(Control, PauseHoldsTheValueAndPlayGoesOnFromThere) {
    Tween t = Tweens::MoveYTo(tr, 1, 1).Curve(Ease::Linear);
    w.Step(16);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsAlive());
    w.Step(32);
    EXPECT_NEAR(tr->position().y, 0.25f, 1e-6f);
    t.Play();
    w.Step(16);
    EXPECT_NEAR(tr->position().y, 0.5f, 1e-6f);
}

// After 24 steps (0.375 s) the scale has reached 3 and the move is halfway. Restart writes both
// start values at once, before any further step, and also lifts the pause.
TEST_F(Control, RestartWritesTheStartValuesBackAndPlaysTheWholeLength) {
    Tween seq = Tweens::Sequence()
                    .Then(Tweens::ScaleXTo(tr, 3, 0.25f).Curve(Ease::Linear))
                    .Then(Tweens::MoveYTo(tr, 2, 0.25f).Curve(Ease::Linear))
                    .WhenPlaying(Note("play"));
    w.Step(24);  // in the second step
    seq.Pause();
    seq.Restart();
    EXPECT_EQ(tr->localScale().x, 1);
    EXPECT_EQ(tr->position().y, 0);
    EXPECT_TRUE(seq.IsPlaying());
    // Eight steps are half of the first 0.25 s, so the scale is midway from 1 to 3. With the next
    // 24 the full 0.5 s has been played again.
    w.Step(8);
    EXPECT_NEAR(tr->localScale().x, 2, 1e-6f);
    w.Step(24);
    EXPECT_EQ(tr->position().y, 2);
    EXPECT_FALSE(seq.IsAlive());
    EXPECT_EQ(journal, (Journal{"play", "play"}));
}

// The steps start from 1, 3 and 5. Writing those starts back from first to last would leave 5, so
// the first step's start has to win.
TEST_F(Control, RestartOfStepsOnOnePropertyGoesBackToTheFirstStepsStart) {
    Tween seq = Tweens::Sequence()
                    .Then(Tweens::ScaleXTo(tr, 3, 0.25f))
                    .Then(Tweens::ScaleXTo(tr, 5, 0.25f))
                    .Then(Tweens::ScaleXTo(tr, 7, 0.25f));
    w.Step(40);  // in the third step
    seq.Restart();
    EXPECT_EQ(tr->localScale().x, 1);
}

// Each round is 16 steps and adds 1 to the base. If the shift of the two finished rounds survived
// the restart, the half round after it would read 2.5 instead of 0.5.
TEST_F(Control, RestartUndoesTheShiftOfIncrementalRounds) {
    Tween t = Tweens::MoveYTo(tr, 1, 0.25f).Curve(Ease::Linear).Loop(4, LoopMode::Incremental);
    w.Step(40);  // 0.625 s: y = 2.5
    t.Restart();
    EXPECT_EQ(tr->position().y, 0);
    w.Step(8);
    EXPECT_NEAR(tr->position().y, 0.5f, 1e-6f);
}

// Half of the way from 1 to 3 is 2, and the 32 steps after the stop would have carried it to 3 had
// the tween gone on.
TEST_F(Control, StopLeavesTheValueWhereItStandsWithoutCompleting) {
    Tween t =
        Tweens::ScaleXTo(tr, 3, 1).Curve(Ease::Linear).WhenCompleted(Note("complete")).WhenEnded(Note("end"));
    w.Step(32);
    t.Stop();
    EXPECT_FALSE(t.IsAlive());
    w.Step(32);
    EXPECT_NEAR(tr->localScale().x, 2, 1e-6f);
    EXPECT_EQ(journal, Journal{"end"});
    t.Stop();  // stale: nothing more
    t.Finish();
    EXPECT_EQ(journal, Journal{"end"});
}

// Finish is called 0.125 s into the first step. It plays the remaining steps in order within the
// call itself, including the callback step, and only then the completion and ended callbacks.
TEST_F(Control, FinishJumpsToTheEndAndCompletes) {
    Tween seq = Tweens::Sequence()
                    .Then(Tweens::ScaleXTo(tr, 3, 1))
                    .ThenCall(Note("call"))
                    .Then(Tweens::MoveYTo(tr, 2, 1))
                    .WhenCompleted(Note("complete"))
                    .WhenEnded(Note("end"));
    w.Step(8);
    seq.Finish();
    EXPECT_EQ(tr->localScale().x, 3);
    EXPECT_EQ(tr->position().y, 2);
    EXPECT_EQ(journal, (Journal{"call", "complete", "end"}));
}

// Four steps are a quarter of the first round. Finish must still add up all three rounds of 1
// each, giving 3 rather than the 1 of the current round.
TEST_F(Control, FinishOfCountedIncrementalLoopsLandsOnTheLastRoundsEnd) {
    Tween t = Tweens::MoveYTo(tr, 1, 0.25f).Loop(3, LoopMode::Incremental);
    w.Step(4);
    t.Finish();
    EXPECT_NEAR(tr->position().y, 3, 1e-6f);
}

// An endless loop has no last round to jump to. After 0.625 s two rounds are done and the third is
// half over, so its end, 3, is the landing point, and the tween completes.
TEST_F(Control, FinishOfAnEndlessLoopEndsTheRoundInProgress) {
    Tween t =
        Tweens::MoveYTo(tr, 1, 0.25f).LoopForever(LoopMode::Incremental).WhenCompleted(Note("complete"));
    w.Step(40);  // round 3 of ever
    t.Finish();
    EXPECT_NEAR(tr->position().y, 3, 1e-6f);
    EXPECT_EQ(journal, Journal{"complete"});
}

// No step runs before Finish, so nothing has been updated yet; the end value and the completion
// callback must come from that call alone.
TEST_F(Control, FinishOfATweenThatNeverMovedStillRunsItsWholePath) {
    Tween t = Tweens::ScaleTo(tr, 0.0f, 1).WhenCompleted(Note("complete"));
    t.Finish();
    EXPECT_EQ(tr->localScale(), Vector3::Zero());
    EXPECT_EQ(journal, Journal{"complete"});
}

// A sequence counts once for every target it touches: it is in the count of both transforms, next
// to one single tween each.
TEST_F(Control, StoppingByTargetEndsItsTweensAndTheSequencesThatHoldIt) {
    GameObject* other = w->CreateGameObject("Other");
    Transform* tr2 = other->transform();
    Tweens::ScaleXTo(tr, 3, 1).WhenEnded(Note("single ended"));
    Tweens::Sequence()
        .Then(Tweens::MoveYTo(tr2, 1, 0.5f))
        .Then(Tweens::MoveYTo(tr, 1, 0.5f))
        .WhenCompleted(Note("sequence completed"))
        .WhenEnded(Note("sequence ended"));
    Tween kept = Tweens::ScaleXTo(tr2, 2, 1);
    EXPECT_EQ(Tweens::CountTweensOf(tr), 2);
    EXPECT_EQ(Tweens::CountTweensOf(tr2), 2);
    w.Step(4);
    // The sequence is still in its step on the other transform, but its later step on this one is
    // enough to end it whole. The ended callbacks run in the order of creation.
    EXPECT_EQ(Tweens::StopTweensOf(tr), 2);
    EXPECT_EQ(journal, (Journal{"single ended", "sequence ended"}));
    EXPECT_EQ(Tweens::CountTweensOf(tr), 0);
    EXPECT_TRUE(kept.IsAlive());
    // The game object is not the transform: stopping by it finds nothing.
    EXPECT_EQ(Tweens::StopTweensOf(other), 0);
    EXPECT_EQ(Tweens::StopTweensOf(nullptr), 0);
}

// Passing true finishes the tweens instead of stopping them. The result is 1 although two tweens
// move this transform, because the sequence that holds them is counted as one.
TEST_F(Control, FinishingByTargetCompletesInstead) {
    Tweens::Sequence()
        .Then(Tweens::ScaleXTo(tr, 0, 0.5f))
        .With(Tweens::MoveYTo(tr, 3, 1))
        .WhenCompleted(Note("completed"));
    w.Step(4);
    EXPECT_EQ(Tweens::StopTweensOf(tr, true), 1);
    EXPECT_EQ(tr->localScale().x, 0);
    EXPECT_EQ(tr->position().y, 3);
    EXPECT_EQ(journal, Journal{"completed"});
}

TEST_F(Control, ASecondSpinStartedAfterStoppingTheFirstRunsAlone) {
    // Restarting the endless spin: stop the running one where it stands, start from there.
    auto startSpin = [this] {
        return Tweens::RotateTo(tr, {0, 0, 360}, 4, RotateMode::FullTurn)
            .Curve(Ease::Linear)
            .LoopForever(LoopMode::Incremental);
    };
    // The first spin covers 360° in 4 s, so one second gives 90°. The second has 270° left for the
    // same 4 s and adds 67.5° in its second: 157.5°. A first spin still running would change the
    // angle and make the count 2.
    Tween spin = startSpin();
    w.Step(64);  // 90°
    spin.Stop();
    spin = startSpin();  // from 90° to 360° in 4 s: 67.5° per second
    w.Step(64);
    EXPECT_NEAR(tr->localEulerAngles().z, 157.5f, 1e-2f);
    EXPECT_EQ(Tweens::CountTweensOf(tr), 1);
}

}  // namespace
}  // namespace engine::test
