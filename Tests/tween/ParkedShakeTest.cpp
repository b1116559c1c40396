// A shake that loops without end on an object far out of sight is left unplayed, and its time is
// counted on later. Whichever way it comes back (into sight, or touched through its handle), it
// must show the very phase and round count of a twin shake that was in sight all along.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/core/Screen.h"
#include "Engine/render/Camera.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

enum class Back {
    CameraComes,        // the camera moves to the far object
    TargetComes,        // the far object moves into sight
    ReadHandle,         // its rounds are read while it is away, then the camera comes
    ReadBeforeItsTurn,  // read from a callback earlier in the same update, then the camera comes
    ReadAfterItsTurn,   // read from a callback later in the same update, then the camera comes
    Stop,               // both are stopped while it is away
    Finish,             // both are finished while it is away
};

struct Case {
    std::string name;
    float duration;
    double frameStep;
    int framesAway;
    Back back;
    double slowScale = 1;  // the time scale for the second half of the time away
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FarShake : public TweenFixture {
protected:
    FarShake() {
        w->Get<ScreenInfo>() = ScreenInfo{};
        GameObject* c = w->CreateGameObject("Main Camera");
        c->tag = "MainCamera";
        camera = c->AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->transform()->SetPosition({0, 0, -10});
        // Carried by the camera, so always in sight.
        seen = w->CreateGameObject("Seen", camera->transform())->transform();
        seen->SetLocalPosition({0, 0, 10});
        far = w->CreateGameObject("Far")->transform();
        far->SetPosition({500, 0, 0});
    }
    void ExpectInStep(const Tween& seenShake, const Tween& farShake, const std::string& when) {
        EXPECT_EQ(far->localEulerAngles().z, seen->localEulerAngles().z) << when;
        EXPECT_EQ(farShake.CompletedLoops(), seenShake.CompletedLoops()) << when;
    }

    Camera* camera = nullptr;
    Transform* seen = nullptr;
    Transform* far = nullptr;
};

class ParkedShake : public FarShake, public ::testing::WithParamInterface<Case> {};

TEST_P(ParkedShake, ComesBackInThePhaseItWouldHaveHad) {
    const Case& c = GetParam();
    SetFrameStep(c.frameStep);
    Tween farShake;
    int reads = 0;
    auto readFar = [&] {
        farShake.CompletedLoops();
        ++reads;
    };
    const float readAt = static_cast<float>(c.frameStep * (c.framesAway / 2) + c.frameStep / 2);
    // Tweens run in the order they were made: this callback runs before the far shake's turn.
    if (c.back == Back::ReadBeforeItsTurn) Tweens::Sequence().Wait(readAt).ThenCall(readFar);
    Tween seenShake = Tweens::PunchRotation(seen, {0, 0, 30}, c.duration, 10, 1).LoopForever();
    farShake = Tweens::PunchRotation(far, {0, 0, 30}, c.duration, 10, 1).LoopForever();
    if (c.back == Back::ReadAfterItsTurn) Tweens::Sequence().Wait(readAt).ThenCall(readFar);
    const float rest = far->localEulerAngles().z;

    w.Step(c.framesAway / 2);
    if (c.back == Back::ReadHandle) {
        readFar();
        EXPECT_EQ(farShake.CompletedLoops(), seenShake.CompletedLoops()) << "read while away";
    }
    w->time().timeScale = c.slowScale;
    w.Step(c.framesAway - c.framesAway / 2);
    EXPECT_EQ(far->localEulerAngles().z, rest) << "not written while far away";
    ASSERT_NE(seen->localEulerAngles().z, rest) << "the twin in sight shakes";
    if (c.back == Back::ReadBeforeItsTurn || c.back == Back::ReadAfterItsTurn) {
        EXPECT_EQ(reads, 1);
    }

    switch (c.back) {
        case Back::Stop:
            seenShake.Stop();
            farShake.Stop();
            EXPECT_EQ(far->localEulerAngles().z, seen->localEulerAngles().z) << "stopped where it stands";
            return;
        case Back::Finish:
            EXPECT_EQ(farShake.CompletedLoops(), seenShake.CompletedLoops());
            seenShake.Finish();
            farShake.Finish();
            EXPECT_EQ(far->localEulerAngles().z, rest);
            return;
        case Back::TargetComes:
            far->SetPosition({0, 1, 0});
            break;
        default:
            camera->transform()->SetPosition({500, 0, -10});
            break;
    }
    for (int i = 0; i < 15; ++i) {
        w.Step(1);
        ExpectInStep(seenShake, farShake, "frame " + std::to_string(i) + " back in sight");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParkedShake,
    ::testing::Values(Case{"CameraComes", 0.1f, 1.0 / 64, 40, Back::CameraComes},
                      Case{"CameraComesAtSixtyHz", 0.1f, 1.0 / 60, 40, Back::CameraComes},
                      Case{"OddLengthAtSixtyHz", 0.37f, 1.0 / 60, 97, Back::CameraComes},
                      Case{"SlowedWhileAway", 0.1f, 1.0 / 60, 60, Back::CameraComes, 0.37},
                      Case{"TimeStoodStillWhileAway", 0.5f, 1.0 / 60, 30, Back::CameraComes, 0},
                      Case{"AwayLongerThanTheStepsKept", 0.1f, 1.0 / 60, 9001, Back::CameraComes},
                      Case{"TargetComes", 0.5f, 1.0 / 60, 45, Back::TargetComes},
                      Case{"ReadHandle", 0.1f, 1.0 / 60, 50, Back::ReadHandle},
                      Case{"ReadBeforeItsTurn", 0.1f, 1.0 / 60, 50, Back::ReadBeforeItsTurn},
                      Case{"ReadAfterItsTurn", 0.1f, 1.0 / 60, 50, Back::ReadAfterItsTurn},
                      Case{"Stop", 0.37f, 1.0 / 60, 50, Back::Stop},
                      Case{"Finish", 0.37f, 1.0 / 60, 50, Back::Finish}),
    [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST_F(FarShake, AParkedShakeEndsWithItsTarget) {
    Tween shake = Tweens::PunchRotation(far, {0, 0, 30}, 0.1f, 10, 1).LoopForever();
    int ended = 0;
    shake.WhenEnded([&] { ++ended; });
    w.Step(20);
    ASSERT_TRUE(shake.IsAlive());
    w->Destroy(far->gameObject());
    w.Step(2);
    EXPECT_FALSE(shake.IsAlive());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(tweens().aliveCount(), 0u);
}

}  // namespace
}  // namespace engine::test
