// The punch's keyframes as a pure function, and a looping punch in a world.
#include <gtest/gtest.h>

#include "Engine/core/Transform.h"
#include "Engine/tween/Punch.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

TEST(PunchShape, KeyframeCountIsTheWholePartOfVibratoTimesDurationAtLeastTwo) {
    struct Case {
        float duration;
        int vibrato;
        int keyframes;
    };
    const Case cases[] = {{0.1f, 10, 2},  {0.05f, 10, 2}, {0.3f, 10, 3}, {0.7f, 10, 7},
                          {1.0f, 10, 10}, {0.5f, 5, 2},   {2.0f, 3, 6},  {1.0f, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(PunchShape::For(c.duration, c.vibrato, 1).keyframes, c.keyframes)
            << c.duration << " s, vibrato " << c.vibrato;
}

TEST(PunchShape, KeyframeKLastsKOverTheSumOfOneToN) {
    PunchShape s = PunchShape::For(0.4f, 10, 1);  // 4 keyframes: 1/10, 2/10, 3/10, 4/10
    ASSERT_EQ(s.keyframes, 4);
    EXPECT_FLOAT_EQ(s.KeyframeEnd(1), 0.1f);
    EXPECT_FLOAT_EQ(s.KeyframeEnd(2), 0.3f);
    EXPECT_FLOAT_EQ(s.KeyframeEnd(3), 0.6f);
    EXPECT_FLOAT_EQ(s.KeyframeEnd(4), 1.0f);
    // The value reaches each keyframe's own value exactly at its end.
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(s.Offset(s.KeyframeEnd(k) - 1e-7f), s.KeyframeValue(k), 1e-4f);
}

TEST(PunchShape, SidesAlternateWithFallingStrengthAndElasticityScalesTheFarSide) {
    PunchShape full = PunchShape::For(0.5f, 10, 1);  // 5 keyframes
    PunchShape half = PunchShape::For(0.5f, 10, 0.5f);
    PunchShape none = PunchShape::For(0.5f, 10, 0);
    const float fullValues[] = {0, 1, -0.75f, 0.5f, -0.25f, 0};
    const float halfValues[] = {0, 1, -0.375f, 0.5f, -0.125f, 0};
    const float noneValues[] = {0, 1, 0, 0.5f, 0, 0};
    for (int k = 0; k <= 5; ++k) {
        EXPECT_FLOAT_EQ(full.KeyframeValue(k), fullValues[k]) << k;
        EXPECT_FLOAT_EQ(half.KeyframeValue(k), halfValues[k]) << k;
        EXPECT_FLOAT_EQ(none.KeyframeValue(k), noneValues[k]) << k;
    }
    // Without elasticity the value never crosses to the far side of rest.
    for (float t = 0; t <= 1; t += 1.0f / 128)
        EXPECT_GE(none.Offset(t), 0.0f) << t;
    EXPECT_FLOAT_EQ(PunchShape::For(0.5f, 10, 7).elasticity, 1.0f);
}

TEST(PunchShape, TwoKeyframesPushInTheFirstThirdAndSettleInTheRest) {
    PunchShape s = PunchShape::For(0.1f, 10, 1);
    ASSERT_EQ(s.keyframes, 2);
    EXPECT_EQ(s.Offset(0), 0.0f);
    EXPECT_NEAR(s.Offset(1.0f / 6), 0.5f, 1e-5f);  // sine in-out: half way at half time
    EXPECT_NEAR(s.Offset(1.0f / 3), 1.0f, 1e-5f);
    EXPECT_NEAR(s.Offset(2.0f / 3), 0.5f, 1e-5f);
    EXPECT_EQ(s.Offset(1), 0.0f);
    // Smooth turning: near the peak the value barely moves.
    EXPECT_GT(s.Offset(1.0f / 3 - 0.01f), 0.99f);
}

using PunchTween = TweenFixture;

TEST_F(PunchTween, ALoopingShakeTiltsToTheFullAngleAtAThirdAndRestsAtTheEnd) {
    SetFrameStep(1.0 / 60);  // two frames are a third of 0.1 s
    Tween shake = Tweens::PunchRotation(tr, {0, 0, 10}, 0.1f, 10, 1).LoopForever();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        w.Step(1);
        float z = Mathf::DeltaAngle(0, tr->localEulerAngles().z);
        EXPECT_GT(z, 0.0f);
        EXPECT_LT(z, 10.0f);
        w.Step(1);
        EXPECT_NEAR(Mathf::DeltaAngle(0, tr->localEulerAngles().z), 10, 1e-3f);
        w.Step(4);
        EXPECT_NEAR(Mathf::DeltaAngle(0, tr->localEulerAngles().z), 0, 1e-3f);
    }
    EXPECT_TRUE(shake.IsAlive());
}

TEST_F(PunchTween, ShakesAboutTheRotationItStartedFromAndFinishesThere) {
    tr->SetLocalEulerAngles({0, 0, 30});
    Tween t = Tweens::PunchRotation(tr, {0, 0, -20}, 1, 3, 1);  // 3 keyframes: 1/6, 2/6, 3/6
    w.Step(32 / 3 + 1);                                         // just past the first keyframe
    EXPECT_LT(Mathf::DeltaAngle(0, tr->localEulerAngles().z), 30.0f - 19);
    t.Finish();
    EXPECT_NEAR(tr->localEulerAngles().z, 30, 1e-3f);
}

}  // namespace
}  // namespace engine::test
