#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Tests/Props/PropWorld.h"
#include "test.h"

namespace game {
namespace {

using testing_support::PropWorld;

// The spring test prop above the object "Bottom1", integrated every frame (60 per second).
struct TestProp : ::testing::Test {
    PropWorld world{1.0 / 60.0};
    GameObject* prop = nullptr;
    test* spring = nullptr;

    void Build(Vector3 propAt, bool withBottom = true, float mass = 1) {
        if (withBottom) world.Marker("Bottom1", {0, -2, 0});
        prop = world.Body("Block", propAt);
        auto* body = prop->GetComponent<Rigidbody2D>();
        body->gravityScale = 0;  // as the start screen's prop has it
        body->mass = mass;
        spring = prop->AddComponent<test>();
        world.Steps(1);  // Start
    }
    Vector3 P() const { return prop->transform()->position(); }
};

TEST_F(TestProp, StartFindsBottom1AndTakesItsMeasures) {
    Build({0, 0.5f, 0});
    EXPECT_EQ(spring->bottom, Vector3(0, -2, 0));
    EXPECT_EQ(spring->L, 2.5f);
    EXPECT_EQ(spring->k, 50.0f);
    EXPECT_EQ(spring->a, 0.9995f);
    EXPECT_FALSE(spring->start);
}

TEST_F(TestProp, AnyReleaseStartsTheMotionAndItSettlesWhereTheSpringHoldsTheUpwardForce) {
    Build({0, 0.5f, 0});
    world.Steps(10);
    EXPECT_EQ(P(), Vector3(0, 0.5f, 0));  // still until released
    const Vector3 elsewhere{-3, 6, 0};    // nowhere near the prop
    world.Press(elsewhere);
    world.Release(elsewhere);
    EXPECT_TRUE(spring->start);

    world.Steps(120 * 60);
    std::vector<float> r;
    for (int i = 0; i < 120; ++i) {
        world.Steps(1);
        r.push_back((P() - spring->bottom).Magnitude());
    }
    auto [lo, hi] = std::minmax_element(r.begin(), r.end());
    // The spring balances the upward force at L + 9.8 / 50 = L + 0.196. Each frame pushes up by
    // half a frame's acceleration (4.9 dt^2) before the spring acts, so between frames the prop
    // rests that much lower: 0.00136 at 60 frames a second.
    const float dt = 1.0f / 60.0f;
    const float balance = spring->L + 9.8f / 50;
    EXPECT_NEAR((*lo + *hi) / 2, balance - 4.9f * dt * dt, 2e-4f);
    EXPECT_LT(*hi - *lo, 0.02f);
    EXPECT_NEAR(P().x, 0.0f, 1e-6f);  // straight above the anchor
}

TEST_F(TestProp, DraggingGoesAnywhereWithTheGrabOffsetAndPausesTheSpring) {
    Build({0, 0.5f, 0});
    world.Press({0, 0.5f, 0});
    world.Release({0, 0.5f, 0});
    world.Steps(20);
    ASSERT_NE(P(), Vector3(0, 0.5f, 0));  // bouncing

    const Vector3 grab{0.25f, -0.25f, 0};
    const Vector3 at = P();
    world.Press(at + grab);
    EXPECT_FALSE(spring->start);
    Vector3 held = P();
    world.Steps(5);
    EXPECT_EQ(P(), held);  // the spring waits while the button is held
    world.MoveTo(Vector3(3.5f, -7, 0) + grab);
    world.Steps(1);  // frames of 1/60 s do not all carry a physics step
    EXPECT_NEAR((P() - Vector3(3.5f, -7, 0)).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(TestProp, WithTheSpringWithoutDirectionOnlyTheUpwardForceActs) {
    // Heavy and standing on its anchor: after the upward push it is still within 0.00001 of it.
    Build({0, -2, 0}, true, 1000);
    world.Press({3, 3, 0});
    world.Release({3, 3, 0});
    const float dt = 1.0f / 60.0f;
    EXPECT_EQ(spring->v, Vector3(0, 9.8f / 1000 * dt, 0));
    EXPECT_EQ(P(), Vector3(0, -2 + 9.8f / 1000 * 0.5f * dt * dt, 0));
}

TEST_F(TestProp, WithoutBottom1ItIsNotSetUpAndStaysWhereItIs) {
    Build({0, 0.5f, 0}, false);
    world.Press({0, 0.5f, 0});
    world.MoveTo({1, 1, 0});
    world.Release({1, 1, 0});
    world.Steps(30);
    EXPECT_EQ(P(), Vector3(0, 0.5f, 0));
}

}  // namespace
}  // namespace game
