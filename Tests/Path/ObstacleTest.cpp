/*
 * Drives an Obstacle frame by frame and checks its idle shake, then the collapse that
 * ObstacleBeHitTween starts. The fixture builds one object with a sprite and takes a single step
 * so that the shake is running before a test begins. Time moves only through Step and StepSeconds,
 * so durations are counted in frames of 1/300 s. The last test builds its own world to leave the
 * sprite out.
 */
#include <gtest/gtest.h>

#include "EffectObj/EffectObj.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

struct ObstacleFixture : ::testing::Test {
    ObstacleFixture() {
        w.host().SetFrameStep(1.0 / 300);  // fine frames to sample the shake
        RegisterGame(w.world());
        go = w->CreateGameObject("Bug");
        go->transform()->SetPosition({3, 1, 0});
        sprite = go->AddComponent<SpriteRenderer>();
        obstacle = go->AddComponent<Obstacle>();
        w.Step();  // Start: the shake begins, moving from the next frame
    }
    // Folds the Euler angle into -180 to 180, so a swing to the other side reads as -10 rather
    // than 350 and can be compared near zero.
    float Z() const {
        float z = go->transform()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    TestWorld w{Booted{}};
    GameObject* go;
    SpriteRenderer* sprite;
    Obstacle* obstacle;
};

TEST_F(ObstacleFixture, ShakesToTenDegreesInAThirdOfACycleAndBackEveryCycle) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        w.Step(10);  // 1/30 s
        EXPECT_NEAR(Z(), 10.0f, 0.05f);
        w.Step(20);  // 0.1 s
        EXPECT_NEAR(Z(), 0.0f, 0.05f);
    }
}

TEST_F(ObstacleFixture, AHitCollapsesFadesAndDestroysIt) {
    Handle<GameObject> h(go);
    obstacle->ObstacleBeHitTween();
    w.Step(53);  // 0.1767 s
    EXPECT_TRUE(h);
    // Frame 55 is 0.1833 s, so the object has to go on frame 54 or 55.
    w.Step(2);
    EXPECT_FALSE(h);
}

// Notes the object's scale and sprite alpha as it is destroyed.
struct LastLook : Component {
    // Both must be set before the object dies: OnDestroy writes through them unchecked. They point
    // at the test's locals, which outlive the component.
    Vector3* scale = nullptr;
    float* alpha = nullptr;
    void OnDestroy() override {
        *scale = transform()->localScale();
        *alpha = GetComponent<SpriteRenderer>()->color().a;
    }
};

TEST_F(ObstacleFixture, AtTheEndOfTheCollapseScaleAndAlphaAreZero) {
    Vector3 lastScale{1, 1, 1};
    float lastAlpha = 1;
    auto* look = go->AddComponent<LastLook>();
    look->scale = &lastScale;
    look->alpha = &lastAlpha;
    obstacle->ObstacleBeHitTween();
    bool swelled = false;
    Handle<GameObject> alive(go);
    // The handle is tested before each use of go, which must not be touched once the object is
    // destroyed.
    while (alive) {
        swelled = swelled || go->transform()->localScale().x > 1.0f;
        w.Step();
    }
    EXPECT_TRUE(swelled);  // InBack swells a little before collapsing
    EXPECT_EQ(lastScale, Vector3(0, 0, 0));
    EXPECT_NEAR(lastAlpha, 0.0f, 1e-6f);
}

TEST_F(ObstacleFixture, ItsDestructionLeavesExactlyOneEffectWhereItStood) {
    obstacle->effectObj = LoadTemplate("Prefabs/EffectObj");
    ASSERT_TRUE(obstacle->effectObj);
    obstacle->ObstacleBeHitTween();
    // Well past the end of the collapse at about 0.18 s.
    w.StepSeconds(0.25);
    auto effects = FindObjectsOfType<EffectObj>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform()->position(), Vector3(3, 1, 0));
}

TEST(Obstacle, WithoutEffectOrSpriteItCollapsesAndLeavesNothing) {
    TestWorld w{Booted{}};
    GameObject* go = w->CreateGameObject("Bug");
    auto* o = go->AddComponent<Obstacle>();
    Handle<GameObject> h(go);
    w.Step();
    o->ObstacleBeHitTween();
    w.StepSeconds(0.25);
    EXPECT_FALSE(h);
    EXPECT_EQ(w->ObjectCount(), 0u);
}

}  // namespace
}  // namespace game::test
