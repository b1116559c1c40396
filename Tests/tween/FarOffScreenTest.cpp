// A punch far off the screen is not written, yet the first frame back in sight shows the turn it
// would have had; without a camera to judge by, every punch plays as written.
#include <gtest/gtest.h>

#include "Engine/core/Screen.h"
#include "Engine/render/Camera.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

class FarOffScreen : public TweenFixture {
protected:
    FarOffScreen() {
        w->Get<ScreenInfo>() = ScreenInfo{};
        far = w->CreateGameObject("Far")->transform();
        far->SetPosition({500, 0, 0});
    }
    Camera* AddCamera() {
        GameObject* c = w->CreateGameObject("Main Camera");
        c->tag = "MainCamera";
        c->transform()->SetPosition({0, 0, -10});
        Camera* camera = c->AddComponent<Camera>();
        camera->orthographicSize = 5;
        return camera;
    }
    void ShakeBoth() {
        Tweens::PunchRotation(tr, {0, 0, 30}, 0.5f, 10, 1).LoopForever();
        Tweens::PunchRotation(far, {0, 0, 30}, 0.5f, 10, 1).LoopForever();
    }
    Transform* far = nullptr;
};

TEST_F(FarOffScreen, TheShakeIsLeftAloneOutOfSightAndInStepWhenSeenAgain) {
    Camera* camera = AddCamera();
    // Carried by the camera, so always in sight: what a shake shows at each moment.
    Transform* seen = w->CreateGameObject("Seen", camera->transform())->transform();
    seen->SetLocalPosition({0, 0, 10});
    const float rest = far->localEulerAngles().z;
    Tweens::PunchRotation(seen, {0, 0, 30}, 0.5f, 10, 1).LoopForever();
    Tweens::PunchRotation(far, {0, 0, 30}, 0.5f, 10, 1).LoopForever();
    w.Step(7);
    EXPECT_NE(seen->localEulerAngles().z, rest) << "the one in sight shakes";
    EXPECT_EQ(far->localEulerAngles().z, rest) << "the far one is not written";

    camera->transform()->SetPosition({500, 0, -10});
    for (int i = 0; i < 12; ++i) {
        w.Step(1);
        EXPECT_FLOAT_EQ(far->localEulerAngles().z, seen->localEulerAngles().z) << "frame " << i;
    }
}

TEST_F(FarOffScreen, AShakeThatEndsFarAwayStillComesToRest) {
    AddCamera();
    const float rest = tr->localEulerAngles().z;
    Tween shake = Tweens::PunchRotation(tr, {0, 0, 30}, 0.5f, 10, 1);
    w.Step(7);
    ASSERT_NE(tr->localEulerAngles().z, rest) << "mid-shake in view";
    tr->SetPosition({500, 0, 0});
    w.Step(40);  // past its end, out of sight
    EXPECT_FALSE(shake.IsAlive());
    EXPECT_FLOAT_EQ(tr->localEulerAngles().z, rest);
}

TEST_F(FarOffScreen, WithoutACameraEveryShakeIsWritten) {
    ShakeBoth();
    w.Step(7);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, far->localEulerAngles().z),
                    Mathf::DeltaAngle(0, tr->localEulerAngles().z));
    EXPECT_NE(Mathf::DeltaAngle(0, far->localEulerAngles().z), 0.0f);
}

}  // namespace
}  // namespace engine::test
