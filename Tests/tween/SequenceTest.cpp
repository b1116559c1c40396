// Sequences: steps one after another, parts together, pauses, and the time a step leaves over
// carried into the next one within the same frame.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using Sequences = TweenFixture;

TEST_F(Sequences, StepsFollowEachOtherWithoutLosingTimeAtABoundaryMidFrame) {
    SetFrameStep(0.1875);  // 3/16 s: every boundary below falls inside a frame
    Tween seq = Tweens::Sequence()
                    .Then(Tweens::MoveYTo(tr, 1, 0.25f).Curve(Ease::Linear))        // 0 .. 0.25
                    .Wait(0.125f)                                                   // .. 0.375
                    .Then(Tweens::ScaleXTo(tr, 2, 0.25f).Curve(Ease::Linear))       // .. 0.625
                    .With(Tweens::MoveTo(tr, {1, 1, 0}, 0.5f).Curve(Ease::Linear))  // .. 0.875
                    .WhenCompleted(Note("done"));
    EXPECT_NEAR(seq.Duration(), 0.875f, 1e-6f);
    w.Step();  // 0.1875
    EXPECT_NEAR(tr->position().y, 0.75f, 1e-6f);
    w.Step();  // 0.375: the pause ends exactly here
    EXPECT_EQ(tr->position().y, 1);
    EXPECT_EQ(tr->localScale().x, 1);
    EXPECT_EQ(tr->position().x, 0);
    w.Step();  // 0.5625: both parts of the last step started at 0.375
    EXPECT_NEAR(tr->localScale().x, 1.75f, 1e-6f);
    EXPECT_NEAR(tr->position().x, 0.375f, 1e-6f);
    w.Step();  // 0.75
    EXPECT_EQ(tr->localScale().x, 2);
    EXPECT_NEAR(tr->position().x, 0.75f, 1e-6f);
    EXPECT_TRUE(journal.empty());
    w.Step();  // 0.9375: the longer part ended at 0.875
    EXPECT_EQ(tr->position(), Vector3(1, 1, 0));
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_FALSE(seq.IsAlive());
}

TEST_F(Sequences, SeveralShortStepsCanEndInOneFrame) {
    SetFrameStep(0.25);
    Tweens::Sequence()
        .Then(Tweens::ScaleXTo(tr, 0, 0.0625f).Curve(Ease::Linear))
        .ThenCall(Note("between"))
        .Then(Tweens::ScaleXTo(tr, 4, 0.0625f).Curve(Ease::Linear))
        .Then(Tweens::MoveYTo(tr, 1, 0.5f).Curve(Ease::Linear));
    w.Step();
    EXPECT_EQ(tr->localScale().x, 4);
    EXPECT_EQ(journal, std::vector<std::string>{"between"});
    // 0.25 − 2 × 0.0625 = 0.125 of the 0.5 s move.
    EXPECT_NEAR(tr->position().y, 0.25f, 1e-6f);
}

TEST_F(Sequences, APartStartsFromTheValueThePreviousStepLeft) {
    // The turn attack's shape: x to 0, x to −0.9, a pause, then the whole scale back to 1.
    SetFrameStep(1.0 / 64);
    Tweens::Sequence()
        .Then(Tweens::ScaleXTo(tr, 0, 0.125f).Curve(Ease::InExpo))
        .Then(Tweens::ScaleXTo(tr, -0.9f, 0.125f))
        .Wait(0.125f)
        .Then(Tweens::ScaleTo(tr, Vector3::One(), 0.25f).Curve(Ease::InQuad));
    w.Step(8);
    EXPECT_EQ(tr->localScale().x, 0);
    w.Step(8);
    EXPECT_NEAR(tr->localScale().x, -0.9f, 1e-6f);
    w.Step(8);
    EXPECT_NEAR(tr->localScale().x, -0.9f, 1e-6f);
    w.Step(8);  // half way along InQuad from −0.9 to 1: −0.9 + 1.9 × 0.25
    EXPECT_NEAR(tr->localScale().x, -0.9f + 1.9f * 0.25f, 1e-5f);
    w.Step(8);
    EXPECT_EQ(tr->localScale(), Vector3::One());
}

TEST_F(Sequences, ASequenceLoopsAsAWhole) {
    Tween seq = Tweens::Sequence()
                    .Then(Tweens::MoveYTo(tr, 1, 0.25f).Curve(Ease::Linear))
                    .Then(Tweens::MoveYTo(tr, 0, 0.25f).Curve(Ease::Linear))
                    .ThenCall(Note("round"))
                    .Loop(3);
    w.Step(32 + 8);  // round 2, a half into its first step
    EXPECT_NEAR(tr->position().y, 0.5f, 1e-5f);
    EXPECT_EQ(journal.size(), 1u);
    w.Step(64);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_FALSE(seq.IsAlive());
}

TEST_F(Sequences, ANestedSequenceKeepsItsRoundsAndCallbacks) {
    Tween inner = Tweens::Sequence()
                      .Then(Tweens::ScaleXTo(tr, 2, 0.125f).Curve(Ease::Linear))
                      .Loop(2, LoopMode::Incremental)
                      .WhenPlaying(Note("inner plays"))
                      .WhenCompleted(Note("inner done"))
                      .WhenEnded(Note("inner ended"));
    Tween outer =
        Tweens::Sequence().Then(inner).Then(Tweens::MoveYTo(tr, 1, 0.125f)).WhenCompleted(Note("outer done"));
    EXPECT_FALSE(inner.IsAlive());  // it lives on inside `outer`
    EXPECT_NEAR(outer.Duration(), 0.375f, 1e-6f);
    w.Step(16);
    EXPECT_EQ(tr->localScale().x, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner plays", "inner done"}));
    w.Step(8);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner plays", "inner done", "outer done", "inner ended"}));
}

TEST_F(Sequences, BuildingRulesAreEnforcedWithALogError) {
    Tween started = Tweens::ScaleXTo(tr, 2, 1);
    w.Step();
    Tween seq = Tweens::Sequence();
    seq.Then(started);
    EXPECT_TRUE(started.IsAlive());  // refused: it plays on by itself
    EXPECT_EQ(seq.Duration(), 0);
    seq.Then(seq);
    EXPECT_EQ(w.Errors().size(), 2u);

    Tween running = Tweens::Sequence().Wait(1);
    w.Step();
    running.Wait(1).ThenCall([] {}).Then(Tweens::MoveYTo(tr, 1, 1));
    EXPECT_EQ(running.Duration(), 1);
    EXPECT_EQ(w.Errors().size(), 5u);
    EXPECT_NE(w.Errors().back().find("started to play"), std::string::npos);
}

TEST_F(Sequences, AnEndlessPartPlaysOnceInsideASequence) {
    Tweens::Sequence()
        .Then(Tweens::ScaleXTo(tr, 2, 0.25f).LoopForever())
        .Then(Tweens::MoveYTo(tr, 1, 0.25f))
        .WhenCompleted(Note("done"));
    w.Step(32);
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
}

TEST_F(Sequences, PartsKeepTheirOwnCurves) {
    Tweens::Sequence()
        .Then(Tweens::ScaleXTo(tr, 3, 1).Curve(Ease::Linear))
        .With(Tweens::MoveYTo(tr, 1, 1))  // the default, OutQuad
        .Curve(Ease::InQuad);             // a sequence has none of its own: no effect
    w.Step(32);
    EXPECT_NEAR(tr->localScale().x, 2, 1e-6f);
    EXPECT_NEAR(tr->position().y, 0.75f, 1e-6f);
}

TEST_F(Sequences, AnEmptySequenceCompletesInItsFirstFrame) {
    Tween seq = Tweens::Sequence().WhenCompleted(Note("done"));
    w.Step();
    EXPECT_EQ(journal, std::vector<std::string>{"done"});
    EXPECT_FALSE(seq.IsAlive());
}

}  // namespace
}  // namespace engine::test
