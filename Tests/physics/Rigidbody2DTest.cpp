/*
 * Checks how bodies move on the fixed physics step: gravity, velocity, forces, impulses and spin,
 * and which bodies take part at all. Most tests add a body, set its fields, run a known number of
 * 0.02 s steps and compare the result with a hand-computed value. Velocity is updated before
 * position within a step, and the expected distances depend on that order. The last tests change
 * bodies between steps, or from a component's FixedUpdate, to pin down when a change takes effect.
 */
#include <gtest/gtest.h>

#include "Engine/physics/Rigidbody2D.h"
#include "PhysicsWorld.h"

namespace engine {
namespace {

using test::PhysicsWorld;

// The body keeps its default settings, under which it falls with normal gravity; tests that need
// it still change the type or the gravity scale.
Rigidbody2D* AddBody(PhysicsWorld& w, Vector3 at = {}) {
    GameObject* go = w.world.CreateGameObject("Body");
    go->transform()->SetPosition(at);
    return go->AddComponent<Rigidbody2D>();
}

TEST(Rigidbody2D, IntegratesOnTheFixedStep) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float gravityScale;
        Vector2 velocity;
        Vector2 wantVelocity;  // after n steps of h, gravity g = 9.81
        Vector2 wantPosition;
    };
    const int n = 50;
    // With n = 50 and h = 0.02 this is 9.81 × 0.0004 × 1275, about 5.003. The exact parabola gives
    // 4.905 after the same second, far outside the tolerance, so the formula has to match the
    // integrator.
    const float h = static_cast<float>(PhysicsWorld::kStep), g = 9.81f;
    // Semi-implicit Euler: v_k = v0 - k g h, so the fall after n steps is g h² n(n+1)/2.
    const float fall = g * h * h * n * (n + 1) / 2;
    // The static row starts with velocity (4, 4) and expects zero, so the step has to clear the
    // velocity and not just ignore it.
    const Case cases[] = {
        {"dynamic falls", RigidbodyType2D::Dynamic, 1, {0, 0}, {0, -g * n * h}, {0, -fall}},
        {"dynamic, double gravity", RigidbodyType2D::Dynamic, 2, {0, 0}, {0, -2 * g * n * h}, {0, -2 * fall}},
        {"dynamic, no gravity, drifting", RigidbodyType2D::Dynamic, 0, {1, 2}, {1, 2}, {n * h, 2 * n * h}},
        {"dynamic thrown", RigidbodyType2D::Dynamic, 1, {3, 0}, {3, -g * n * h}, {3 * n * h, -fall}},
        {"kinematic ignores gravity",
         RigidbodyType2D::Kinematic,
         1,
         {-1, 0.5f},
         {-1, 0.5f},
         {-n * h, 0.5f * n * h}},
        {"static never moves", RigidbodyType2D::Static, 1, {4, 4}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        Rigidbody2D* b = AddBody(w);
        b->bodyType = c.type;
        b->gravityScale = c.gravityScale;
        b->velocity = c.velocity;
        const int64_t before = w.world.time().fixedStepCount;
        w.Steps(n);
        // The expected values hold for exactly n steps, so a wrong step count stops the test
        // before it shows up as a misleading position error.
        ASSERT_EQ(w.world.time().fixedStepCount - before, n) << c.name;
        EXPECT_NEAR(b->velocity.x, c.wantVelocity.x, 1e-3f) << c.name;
        EXPECT_NEAR(b->velocity.y, c.wantVelocity.y, 1e-3f) << c.name;
        EXPECT_NEAR(b->transform()->position().x, c.wantPosition.x, 1e-3f) << c.name;
        EXPECT_NEAR(b->transform()->position().y, c.wantPosition.y, 1e-3f) << c.name;
    }
}

// A frame of 1/60 s is shorter than a step, so some frames run no step and the remainder has to
// carry over. Twelve frames make 0.2 s, ten steps, and a fall speed of 1.962.
TEST(Rigidbody2D, StepsFollowScaledTimeNotFrames) {
    PhysicsWorld w;
    Rigidbody2D* b = AddBody(w);
    for (int i = 0; i < 12; ++i)
        w.world.Tick(1.0 / 60);  // 0.2 s: ten steps of 0.02
    EXPECT_EQ(w.world.time().fixedStepCount, 10);
    EXPECT_NEAR(b->velocity.y, -9.81f * 0.2f, 1e-4f);
    w.world.time().timeScale = 0;
    for (int i = 0; i < 30; ++i)
        w.world.Tick(1.0 / 60);
    EXPECT_NEAR(b->velocity.y, -9.81f * 0.2f, 1e-4f) << "time scale 0 stops the steps";
}

TEST(Rigidbody2D, ForcesLastOneStepImpulsesActAtOnce) {
    PhysicsWorld w;
    Rigidbody2D* b = AddBody(w);
    b->gravityScale = 0;
    b->mass = 2;
    b->AddForce({4, 0});
    EXPECT_EQ(b->velocity, Vector2(0, 0)) << "a force waits for the step";
    w.Steps(1);
    // 4 / 2 × 0.02 = 0.04. Gravity is off, so the force is the only source of speed.
    EXPECT_NEAR(b->velocity.x, 2 * 0.02f, 1e-6f);  // F / m × h
    EXPECT_EQ(b->pendingForce(), Vector2(0, 0));
    w.Steps(3);
    EXPECT_NEAR(b->velocity.x, 0.04f, 1e-6f) << "the force is spent after its step";

    b->AddForce({0, 6}, ForceMode2D::Impulse);
    // 6 / 2 = 3, with no step in between: an impulse changes velocity by itself and is not
    // multiplied by the step length.
    EXPECT_NEAR(b->velocity.y, 3, 1e-6f);

    // Changing the type keeps the velocity, so the 3 from the impulse above is still the value to
    // compare with.
    b->bodyType = RigidbodyType2D::Kinematic;
    b->AddForce({100, 100});
    b->AddForce({100, 100}, ForceMode2D::Impulse);
    EXPECT_NEAR(b->velocity.y, 3, 1e-6f) << "only dynamic bodies respond to forces";

    b->bodyType = RigidbodyType2D::Dynamic;
    // Dividing by this mass directly would give infinity. Only finiteness is checked, not the size
    // of the resulting velocity.
    b->mass = 0;
    b->AddForce({0, 1}, ForceMode2D::Impulse);
    EXPECT_TRUE(std::isfinite(b->velocity.y)) << "a zero mass counts as the least mass";
}

TEST(Rigidbody2D, AngularVelocityTurnsAboutZ) {
    PhysicsWorld w;
    Rigidbody2D* b = AddBody(w);
    b->bodyType = RigidbodyType2D::Kinematic;
    // In degrees per second: 50 steps of 0.02 s turn it by 90.
    b->angularVelocity = 90;
    w.Steps(50);  // 1 s
    EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-2f);
}

TEST(Rigidbody2D, OnlyLiveEnabledBodiesMove) {
    PhysicsWorld w;
    // This body and the hidden one are left with default gravity, so they would fall away from the
    // origin if the step included them.
    Rigidbody2D* off = AddBody(w);
    off->SetEnabled(false);
    Rigidbody2D* hidden = AddBody(w);
    hidden->gameObject()->SetActive(false);
    GameObject* parent = w.world.CreateGameObject("Parent");
    parent->transform()->SetPosition({5, 5, 0});
    Rigidbody2D* child = parent->AddComponent<Rigidbody2D>();
    child->bodyType = RigidbodyType2D::Kinematic;
    child->velocity = {1, 0};
    w.Steps(10);
    EXPECT_EQ(off->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(hidden->transform()->position(), Vector3(0, 0, 0));
    // 10 steps × 0.02 s × 1 unit per second adds 0.2 to the starting 5.
    EXPECT_NEAR(child->transform()->position().x, 5.2f, 1e-5f);
    EXPECT_EQ(child->transform()->position().z, 0) << "z is left alone";
}

// Bodies that stop, start again or die between steps: the step follows each change at once
// and never touches a destroyed body.
TEST(Rigidbody2D, BodiesJoinAndLeaveTheStepAsTheyChange) {
    PhysicsWorld w;
    auto kinematic = [&] {
        Rigidbody2D* b = AddBody(w);
        b->bodyType = RigidbodyType2D::Kinematic;
        b->velocity = {1, 0};
        return b;
    };
    Rigidbody2D* paused = kinematic();
    Rigidbody2D* hidden = kinematic();
    Rigidbody2D* doomed = kinematic();
    // Fetched while the body is alive; the body pointer must not be used once the object is
    // destroyed below.
    GameObject* doomedObject = doomed->gameObject();
    w.Steps(5);
    paused->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    w.world.DestroyImmediate(doomedObject);
    w.Steps(5);
    // Only the first five steps count: 5 × 0.02 × 1 = 0.1. The five steps after the pause must add
    // nothing, and the last five bring it to 0.2.
    EXPECT_NEAR(paused->transform()->position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(hidden->transform()->position().x, 0.1f, 1e-5f);
    // Bodies that are disabled, inactive or destroyed all leave the service's list, rather than
    // staying there to be skipped.
    EXPECT_EQ(w.world.Get<Physics2DService>().bodies().size(), 0u);
    paused->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    w.Steps(5);
    EXPECT_NEAR(paused->transform()->position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(hidden->transform()->position().x, 0.2f, 1e-5f);
    EXPECT_EQ(w.world.Get<Physics2DService>().bodies().size(), 2u) << "each body is listed once";
}

// A component that sets the velocity in its own physics step, as game code does; the body
// moves with it in that same step.
struct Launcher : Component {
    Rigidbody2D* body = nullptr;
    // The body pointer is used unchecked, so it has to be set before the first step after the
    // component is added.
    void FixedUpdate() override { body->velocity = {60, 120}; }
};

TEST(Rigidbody2D, VelocitySetInFixedUpdateMovesInTheSameStep) {
    PhysicsWorld w;
    Rigidbody2D* b = AddBody(w);
    b->gravityScale = 0;
    w.Steps(1);  // starts the launcher below only after this frame
    b->gameObject()->AddComponent<Launcher>()->body = b;
    w.Steps(1);  // Start runs before the step: FixedUpdate and the body both step now
    // The body starts at the origin, so it would still be there if it moved before FixedUpdate
    // ran. One step at the new velocity gives 1.2 and 2.4.
    EXPECT_NEAR(b->transform()->position().x, 60 * 0.02f, 1e-4f);
    EXPECT_NEAR(b->transform()->position().y, 120 * 0.02f, 1e-4f);
}

}  // namespace
}  // namespace engine
