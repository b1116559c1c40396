// Single tweens of a transform: values along the way, at the end, and the rotate modes.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using SingleTween = TweenFixture;

// Sixteen frames of 1/64 s are half of the 0.5 s, so x reads 1 + 4 × 0.5 = 3 and y reads 2 + 8 ×
// 0.5 = 6. The end is compared with EXPECT_EQ, so the last frame has to land on the target without
// any rounding error.
TEST_F(SingleTween, StartsInTheNextFrameAndLandsExactlyOnTheTarget) {
    tr->SetPosition({1, 2, 3});
    Tween t = Tweens::MoveTo(tr, {5, 10, 3}, 0.5f).Curve(Ease::Linear);
    EXPECT_TRUE(t.IsAlive());
    EXPECT_EQ(tr->position(), Vector3(1, 2, 3));  // made now, nothing moved yet
    w.Step(16);                                   // 0.25 s of 0.5 s
    EXPECT_NEAR(tr->position().x, 3, 1e-5f);
    EXPECT_NEAR(tr->position().y, 6, 1e-5f);
    w.Step(16);
    EXPECT_EQ(tr->position(), Vector3(5, 10, 3));
    EXPECT_FALSE(t.IsAlive());
    // Four further frames show that a tween that has ended writes nothing more.
    w.Step(4);
    EXPECT_EQ(tr->position(), Vector3(5, 10, 3));
}

TEST_F(SingleTween, OutQuadIsTheDefaultCurve) {
    // No curve is set here. A linear tween would stand at 2 half way, while the expected value is
    // 2.5.
    Tweens::ScaleXTo(tr, 3, 1);
    w.Step(32);  // half way: OutQuad(0.5) = 0.75
    EXPECT_NEAR(tr->localScale().x, 1 + 2 * 0.75f, 1e-5f);
}

// `read` may fold two axes into one number, x + 10 × y, so that one comparison covers both. For
// ScaleTo that gives 1 + 10 = 11 at the start, 2 + 30 half way and 3 + 50 at the end.
struct PropertyCase {
    const char* name;
    std::function<Tween(Transform*)> make;  // a 1 s linear tween
    std::function<float(const Transform*)> read;
    float start, half, end;
};

TEST_F(SingleTween, EachTransformPropertyMovesOnlyWhatItNames) {
    const PropertyCase cases[] = {
        {"MoveTo",
         [](Transform* t) {
             return Tweens::MoveTo(t, {4, 8, 0}, 1);
         },
         [](const Transform* t) { return t->position().x + 10 * t->position().y; }, 0, 2 + 40, 4 + 80},
        {"MoveYTo", [](Transform* t) { return Tweens::MoveYTo(t, 8, 1); },
         [](const Transform* t) { return t->position().y; }, 0, 4, 8},
        {"ScaleTo", [](Transform* t) { return Tweens::ScaleTo(t, Vector3(3, 5, 1), 1); },
         [](const Transform* t) { return t->localScale().x + 10 * t->localScale().y; }, 11, 2 + 30, 3 + 50},
        {"ScaleTo uniform", [](Transform* t) { return Tweens::ScaleTo(t, 0.0f, 1); },
         [](const Transform* t) { return t->localScale().z; }, 1, 0.5f, 0},
        {"ScaleXTo", [](Transform* t) { return Tweens::ScaleXTo(t, -1, 1); },
         [](const Transform* t) { return t->localScale().x; }, 1, 0, -1},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case keeps the values left by one case out of the next, as all cases
        // share one world.
        GameObject* obj = w->CreateGameObject(c.name);
        Transform* t = obj->transform();
        // The linear curve is applied here and not in `make`; with the default curve the `half`
        // values would not hold.
        c.make(t).Curve(Ease::Linear);
        // Read before any step: making a tween must leave the property at its start value.
        EXPECT_NEAR(c.read(t), c.start, 1e-5f);
        w.Step(32);
        EXPECT_NEAR(c.read(t), c.half, 1e-4f);
        w.Step(32);
        EXPECT_NEAR(c.read(t), c.end, 1e-5f);
    }
}

TEST_F(SingleTween, YOnlyAndXOnlyTweensLeaveTheOtherAxesToOthers) {
    Tweens::MoveYTo(tr, 4, 1).Curve(Ease::Linear);
    Tweens::ScaleXTo(tr, 2, 1).Curve(Ease::Linear);
    w.Step(16);
    // Moved by hand meanwhile: the y tween must not write the old x back.
    tr->SetPosition({7, tr->position().y, 0});
    // The tweened x is passed back as it stands and only y changes by hand. A tween that wrote
    // back a whole vector remembered from its start would return y to 1.
    tr->SetLocalScale({tr->localScale().x, 9, 1});
    w.Step(48);
    EXPECT_EQ(tr->position(), Vector3(7, 4, 0));
    EXPECT_EQ(tr->localScale(), Vector3(2, 9, 1));
}

TEST_F(SingleTween, ShortestRotationTurnsTheShortWayRound) {
    tr->SetLocalEulerAngles({0, 0, 350});
    Tweens::RotateTo(tr, {0, 0, 10}, 1).Curve(Ease::Linear);
    // The change is taken as +20°, not −340°; the long way round would stand at 265° after this
    // quarter.
    w.Step(16);  // a quarter of +20°: 355°
    EXPECT_NEAR(tr->localEulerAngles().z, 355, 1e-3f);
    w.Step(48);
    EXPECT_NEAR(tr->localEulerAngles().z, 10, 1e-3f);
}

TEST_F(SingleTween, FullTurnRotationTurnsTheWholeAngle) {
    Tweens::RotateTo(tr, {0, 0, 360}, 1, RotateMode::FullTurn).Curve(Ease::Linear);
    w.Step(16);
    EXPECT_NEAR(tr->localEulerAngles().z, 90, 1e-3f);
    w.Step(16);
    EXPECT_NEAR(tr->localEulerAngles().z, 180, 1e-3f);
    w.Step(16);
    EXPECT_NEAR(tr->localEulerAngles().z, 270, 1e-3f);
    // The same target the short way does not move at all.
    GameObject* other = w->CreateGameObject("Other");
    Tweens::RotateTo(other->transform(), {0, 0, 360}, 1, RotateMode::Shortest);
    w.Step(32);
    // DeltaAngle compares angles round the circle, so a reading just under 360 also counts as
    // close to 0.
    EXPECT_NEAR(Mathf::DeltaAngle(0, other->transform()->localEulerAngles().z), 0, 1e-3f);
}

TEST_F(SingleTween, ZeroDurationJumpsInItsFirstFrame) {
    Tween t = Tweens::ScaleTo(tr, 2.0f, 0);
    // A single frame must both write the target and end the tween. The one number given to ScaleTo
    // stands for all three axes.
    w.Step();
    EXPECT_EQ(tr->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(t.IsAlive());
}

TEST_F(SingleTween, FollowsTheScaledClockUnlessToldToIgnoreIt) {
    GameObject* other = w->CreateGameObject("Unscaled");
    Tweens::MoveYTo(tr, 1, 1).Curve(Ease::Linear);
    Tweens::MoveYTo(other->transform(), 1, 1).Curve(Ease::Linear).IgnoreTimeScale();
    // Set after both tweens were made, so the scale has to be taken up as frames run. The 32
    // frames are 0.5 s unscaled but 0.25 s on the scaled clock.
    w->time().timeScale = 0.5;
    w.Step(32);
    EXPECT_NEAR(tr->position().y, 0.25f, 1e-5f);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 1e-5f);
    // At scale 0 the first tween stands still at 0.25, while the unscaled one gains another 16/64
    // s.
    w->time().timeScale = 0;
    w.Step(16);
    EXPECT_NEAR(tr->position().y, 0.25f, 1e-5f);
    EXPECT_NEAR(other->transform()->position().y, 0.75f, 1e-5f);
}

TEST_F(SingleTween, ADecimalDurationEndsOnTheFrameItNames) {
    // Six frames of 1/60 s sum to a hair under 0.1 s in binary; the tween still ends there.
    SetFrameStep(1.0 / 60);
    bool done = false;
    Tweens::ScaleXTo(tr, 0, 0.1f).WhenCompleted([&] { done = true; });
    // Five frames come to about 0.083 s. Whatever allowance lets the sixth frame end the tween
    // must not let it end a frame early.
    w.Step(5);
    EXPECT_FALSE(done);
    w.Step(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(tr->localScale().x, 0);
}

TEST_F(SingleTween, ATweenOfANullOrDeadTargetIsAStaleHandle) {
    Tween none = Tweens::MoveTo(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsAlive());
    none.Curve(Ease::InBack).Loop(3).Stop();  // harmless
    // `tr` keeps its old, non-null value after this, so the next call is given a pointer to a dead
    // target and must still return a handle that is not alive.
    w->DestroyImmediate(go);
    EXPECT_FALSE(Tweens::ScaleTo(tr, 2.0f, 1).IsAlive());
}

}  // namespace
}  // namespace engine::test
