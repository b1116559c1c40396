// Tweens whose targets are destroyed, and handles that outlive their tween or their world.
// The sanitizer build is what proves that no freed memory is touched here.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using Lifetime = TweenFixture;
using Journal = std::vector<std::string>;

TEST_F(Lifetime, ATweenEndsWithItsDestroyedTargetWithoutCompleting) {
    Tween spin = Tweens::RotateTo(tr, {0, 0, 360}, 1, RotateMode::FullTurn)
                     .LoopForever(LoopMode::Incremental)
                     .WhenCompleted(Note("complete"))
                     .WhenEnded(Note("end"));
    w.Step(8);
    w->Destroy(go);  // at the end of the next frame; its memory goes then too
    w.Step();
    w.Step();
    EXPECT_FALSE(spin.IsAlive());
    EXPECT_EQ(journal, Journal{"end"});
    EXPECT_EQ(tweens().aliveCount(), 0u);
    w.Step(8);
    spin.Stop();
    spin.Finish();
    spin.Restart();
}

TEST_F(Lifetime, ATargetDestroyedByAnEarlierCallbackInTheSameUpdateIsNotWritten) {
    GameObject* killer = w->CreateGameObject("Killer");
    Tweens::MoveYTo(killer->transform(), 1, 0.125f).WhenCompleted([this] { w->DestroyImmediate(go); });
    Tween victim = Tweens::ScaleXTo(tr, 5, 1).WhenEnded(Note("victim ended"));
    w.Step(8);  // the killer completes first in the frame; the victim is checked after it
    EXPECT_FALSE(victim.IsAlive());
    EXPECT_EQ(journal, Journal{"victim ended"});
    w.Step(4);
}

TEST_F(Lifetime, APausedTweenEndsWithItsTargetToo) {
    Tween t = Tweens::ScaleXTo(tr, 5, 1).WhenEnded(Note("end"));
    t.Pause();
    w->DestroyImmediate(go);
    w.Step();
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(journal, Journal{"end"});
}

TEST_F(Lifetime, ASequenceEndsWhenTheTargetOfAnyPartDies) {
    GameObject* other = w->CreateGameObject("Other");
    Tween seq = Tweens::Sequence()
                    .Then(Tweens::MoveYTo(other->transform(), 1, 0.25f))
                    .Then(Tweens::ScaleXTo(tr, 0, 0.25f))
                    .WhenEnded(Note("end"));
    w.Step(4);
    w->DestroyImmediate(go);  // the target of a step that has not begun yet
    w.Step();
    EXPECT_FALSE(seq.IsAlive());
    EXPECT_EQ(journal, Journal{"end"});
    w.Step(32);
    EXPECT_LT(other->transform()->position().y, 1.0f);  // stopped where it stood
}

TEST_F(Lifetime, DestroyingTheTargetInsideItsOwnCompletionIsSafe) {
    // The collapse: scale to zero, then destroy the object at the end.
    Tweens::Sequence()
        .Then(Tweens::ScaleTo(tr, Vector3::Zero(), 0.125f).Curve(Ease::InBack))
        .WhenCompleted([this] { Destroy(go); })
        .WhenEnded(Note("end"));
    Tweens::PunchRotation(tr, {0, 0, 10}, 0.1f, 10, 1).LoopForever();
    w.Step(8);
    EXPECT_EQ(journal, Journal{"end"});
    w.Step(2);
    EXPECT_EQ(tweens().aliveCount(), 0u);
}

TEST_F(Lifetime, AHandleThatOutlivesItsWorldIsHarmless) {
    Tween kept;
    {
        TestWorld other;
        GameObject* g = other->CreateGameObject("Elsewhere");
        kept = Tweens::ScaleTo(g->transform(), 2.0f, 1);
        other.Step();
        EXPECT_TRUE(kept.IsAlive());
        // A handle of that world means nothing to this one.
        EXPECT_EQ(tweens().aliveCount(), 0u);
    }
    EXPECT_FALSE(kept.IsAlive());
    kept.Stop();
    kept.Finish();
    kept.Pause();
    kept.Play();
    kept.Restart();
    kept.Then(Tweens::ScaleTo(tr, 2.0f, 1));
    EXPECT_EQ(kept.Duration(), 0);
}

TEST_F(Lifetime, SlotsAreReusedWithoutOldHandlesNamingTheNewTweens) {
    Tween first = Tweens::ScaleXTo(tr, 2, 0.125f);
    first.Stop();
    w.Step();
    Tween second = Tweens::ScaleXTo(tr, 3, 0.125f);
    EXPECT_EQ(first.slot(), second.slot());
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(second.IsAlive());
    first.Stop();
    EXPECT_TRUE(second.IsAlive());
}

TEST_F(Lifetime, TheWorldMayEndWithTweensRunningAndCallbacksPending) {
    auto world = std::make_unique<TestWorld>();
    GameObject* g = (*world)->CreateGameObject("Doomed");
    bool ran = false;
    Tweens::ScaleTo(g->transform(), 2.0f, 1).WhenEnded([&] { ran = true; });
    world->Step(2);
    world.reset();
    EXPECT_FALSE(ran);  // dropped with the world: what they would touch is gone
}

}  // namespace
}  // namespace engine::test
