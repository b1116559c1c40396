// Play, completion and ended callbacks: when they run, in which order, and what they may do.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using Callbacks = TweenFixture;
using Journal = std::vector<std::string>;

// The fluent calls mix the three kinds on purpose: the journal must group them by kind, and keep
// the order of adding only within a kind. One step plus seven makes 8 × 1/64 s = 0.125 s, exactly
// the tween's length, so completion falls on the last step.
TEST_F(Callbacks, RunInTheOrderAddedPlayAtTheFirstUpdateCompletionBeforeEnd) {
    Tween t = Tweens::ScaleXTo(tr, 2, 0.125f)
                  .WhenEnded(Note("end 1"))
                  .WhenCompleted(Note("complete 1"))
                  .WhenPlaying(Note("play 1"))
                  .WhenCompleted(Note("complete 2"))
                  .WhenPlaying(Note("play 2"))
                  .WhenEnded(Note("end 2"));
    EXPECT_TRUE(journal.empty());  // not at creation
    w.Step();
    EXPECT_EQ(journal, (Journal{"play 1", "play 2"}));
    w.Step(7);
    EXPECT_EQ(journal, (Journal{"play 1", "play 2", "complete 1", "complete 2", "end 1", "end 2"}));
    EXPECT_FALSE(t.IsAlive());
}

// Play callbacks belong to the change from waiting to playing, not to the call of Play(). Of the
// three Play() calls here only the first and the last find the tween paused, so the journal holds
// two entries.
TEST_F(Callbacks, PlayCallbacksRunAgainWhenAPausedTweenResumes) {
    Tween t = Tweens::ScaleXTo(tr, 2, 1).WhenPlaying(Note("play"));
    t.Pause();  // paused before it ever moved: it waits, silently
    w.Step(4);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tr->localScale().x, 1);
    t.Play();
    w.Step();
    EXPECT_EQ(journal, Journal{"play"});
    t.Play();  // already playing: nothing new
    w.Step();
    t.Pause();
    w.Step();
    t.Play();
    w.Step();
    EXPECT_EQ(journal, (Journal{"play", "play"}));
}

// The handle is declared first so that the lambda can capture it by reference and read the value
// assigned afterwards. The flag starts as true, so a callback that never ran would fail the test
// too.
TEST_F(Callbacks, InsideTheirCallbacksTheTweenIsAlreadyGone) {
    Tween t;
    bool aliveInside = true;
    t = Tweens::ScaleXTo(tr, 2, 0.125f).WhenCompleted([&] {
        aliveInside = t.IsAlive();
        t.Restart();  // a stale handle: does nothing
    });
    w.Step(8);
    EXPECT_FALSE(aliveInside);
    w.Step(8);
    EXPECT_EQ(tr->localScale().x, 2);
}

// The first move ends on step 8 with y at exactly 1, which shows that the tween made in the
// callback has not moved in that same frame. Four of its eight steps later it is halfway down, at
// 0.5.
TEST_F(Callbacks, ACompletionCallbackMayStartTheNextTween) {
    Tweens::MoveYTo(tr, 1, 0.125f).Curve(Ease::Linear).WhenCompleted([this] {
        Tweens::MoveYTo(tr, 0, 0.125f).Curve(Ease::Linear).WhenCompleted(Note("back"));
    });
    w.Step(8);
    EXPECT_EQ(tr->position().y, 1);
    w.Step(4);  // the new tween starts in the frame after the one it was made in
    EXPECT_NEAR(tr->position().y, 0.5f, 1e-6f);
    w.Step(4);
    EXPECT_EQ(journal, Journal{"back"});
}

// Sixteen steps would cover both tweens in full, so y staying at 0 comes from the stop and not
// from a lack of time. A stop runs the ended callback but not the completion one.
TEST_F(Callbacks, AStepThatStopsItsOwnSequenceEndsItThere) {
    Tween seq;
    seq = Tweens::Sequence()
              .Then(Tweens::ScaleXTo(tr, 2, 0.125f))
              .ThenCall([&] { seq.Stop(); })
              .Then(Tweens::MoveYTo(tr, 5, 0.125f))
              .WhenCompleted(Note("complete"))
              .WhenEnded(Note("end"));
    w.Step(16);
    EXPECT_EQ(tr->localScale().x, 2);
    EXPECT_EQ(tr->position().y, 0);
    EXPECT_EQ(journal, Journal{"end"});
}

// The move alone takes 1 s, yet only 0.125 s is stepped: y can reach 5 only through Finish(). The
// call that is already running must not be run again by it, or it would re-enter itself; hence the
// count of 1.
TEST_F(Callbacks, AStepThatFinishesItsOwnSequenceRunsTheRestOnce) {
    Tween seq;
    int calls = 0;
    seq = Tweens::Sequence()
              .Then(Tweens::ScaleXTo(tr, 2, 0.125f))
              .ThenCall([&] {
                  ++calls;
                  seq.Finish();
              })
              .Then(Tweens::MoveYTo(tr, 5, 1))
              .WhenCompleted(Note("complete"));
    w.Step(8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tr->position().y, 5);
    EXPECT_EQ(journal, Journal{"complete"});
    EXPECT_FALSE(seq.IsAlive());
}

// The pause takes effect before the first write, so the scale keeps its start value of 1. The
// tween remains alive while paused, and Stop() still ends it.
TEST_F(Callbacks, APlayCallbackMayPauseOrStopTheTweenBeforeItMoves) {
    Tween t;
    t = Tweens::ScaleXTo(tr, 2, 1).WhenPlaying([&] { t.Pause(); });
    w.Step(4);
    EXPECT_EQ(tr->localScale().x, 1);
    EXPECT_TRUE(t.IsAlive());
    t.Stop();
    EXPECT_FALSE(t.IsAlive());
}

}  // namespace
}  // namespace engine::test
