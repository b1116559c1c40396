// The endless spin of the decorations and of the title button.
#include <gtest/gtest.h>

#include "Engine/tween/TweenService.h"
#include "Engine/tween/Tweens.h"
#include "SwitchScence.h"
#include "Tests/Screens/ScreenWorld.h"
#include "UI/RotatleSelf.h"

namespace game::test {
namespace {

struct Spin : ::testing::Test {
    Spin() { s.w.host().SetFrameStep(0.125); }
    float Angle(GameObject* go) const { return go->transform()->localEulerAngles().z; }
    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
};

TEST_F(Spin, ADecorationTurnsSixtyDegreesASecondWithoutEnd) {
    GameObject* gear = w->CreateGameObject<RectTransform>("Gear");
    gear->AddComponent<RotatleSelf>();
    w.Step();  // first frame: the spin starts, and moves from the next frame on
    w.Step(8);
    EXPECT_NEAR(Angle(gear), 60.0f, 0.01f);
    w.Step(8 * 5);
    EXPECT_NEAR(Angle(gear), 0.0f, 0.01f);  // one whole turn
    w.Step(8 * 2);
    EXPECT_NEAR(Angle(gear), 120.0f, 0.01f);
    Time::SetTimeScale(0);
    w.Step(16);
    EXPECT_NEAR(Angle(gear), 120.0f, 0.01f);  // stands still while the game is paused
}

TEST_F(Spin, RestartingLeavesOneSpinGoingOnFromWhereItStood) {
    GameObject* gear = w->CreateGameObject<RectTransform>("Gear");
    auto* spin = gear->AddComponent<RotatleSelf>();
    w.Step(1 + 4);
    EXPECT_NEAR(Angle(gear), 30.0f, 0.01f);
    spin->StartRotation();
    spin->StartRotation();
    EXPECT_EQ(Tweens::CountTweensOf(gear->transform()), 1);
    w.Step(4);
    // From 30 to 360 in 6 s: 330 degrees, not two spins added up.
    EXPECT_NEAR(Angle(gear), 30.0f + 330.0f / 12, 0.01f);
}

TEST_F(Spin, TheSpinEndsWithItsObject) {
    GameObject* gear = w->CreateGameObject<RectTransform>("Gear");
    gear->AddComponent<RotatleSelf>();
    w.Step(2);
    auto& tweens = w->Get<TweenService>();
    EXPECT_EQ(Tweens::CountTweensOf(gear->transform()), 1);
    const size_t alive = tweens.aliveCount();
    Destroy(gear);
    w.Step(2);
    EXPECT_EQ(tweens.aliveCount(), alive - 1);
}

TEST_F(Spin, TheTitleButtonSpinsUntilStoppedAndStoppingTwiceIsHarmless) {
    GameObject* button = w->CreateGameObject<RectTransform>("TitleBtn");
    auto* title = button->AddComponent<SwitchScence>();
    title->StopRotation();  // nothing running yet
    w.Step(1 + 8);
    EXPECT_NEAR(Angle(button), 60.0f, 0.01f);
    title->StartRotation();
    title->StartRotation();
    EXPECT_EQ(Tweens::CountTweensOf(button->transform()), 1);
    title->StopRotation();
    title->StopRotation();
    EXPECT_EQ(Tweens::CountTweensOf(button->transform()), 0);
    w.Step(8);
    EXPECT_NEAR(Angle(button), 60.0f, 0.01f);
    title->rotationDuration = 2;
    title->StartRotation();
    w.Step(4);  // 0.5 s of a 300-degree turn in 2 s
    EXPECT_NEAR(Angle(button), 60.0f + 75.0f, 0.01f);
}

}  // namespace
}  // namespace game::test
