/*
 * Drives pointer presses and releases through whole frames and checks which objects' routines
 * start, in what order and how often. The fixture owns a world with a main camera and one log, and
 * every probe made by Target appends to that log. A press is turned from a world point into a
 * screen point, fed to the input state and followed by one tick; the expectations then read the
 * log. Since one tick is one physics step, the log also shows when a waiting routine resumes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/physics/BoxCollider2D.h"
#include "Engine/physics/CircleCollider2D.h"
#include "PhysicsWorld.h"

namespace engine {
namespace {

using test::PhysicsWorld;

// Records its pointer routines; each routine goes on after a physics step, as a drag does.
struct PointerProbe : Component {
    // Borrowed from the fixture and used without a null check, so it has to be set before the
    // first press reaches the probe.
    std::vector<std::string>* log = nullptr;
    Routine OnMouseDown() override {
        log->push_back(gameObject()->name + ".Down");
        // The second line can appear only if the routine was kept and resumed by a later physics
        // step.
        co_await NextFixedStep{};
        log->push_back(gameObject()->name + ".Down+1");
    }
    Routine OnMouseUp() override {
        log->push_back(gameObject()->name + ".Up");
        // Nothing is awaited here, so this statement is what makes the function a coroutine.
        co_return;
    }
};

class PointerPress : public ::testing::Test {
protected:
    // Press and Release go through Camera::main() without a null check, so the camera has to exist
    // before either is used.
    void SetUp() override { w.AddMainCamera(); }

    // Adds no collider: each test picks the shape, and the object cannot be hit until it has one.
    GameObject* Target(const char* name, Vector3 at) {
        GameObject* go = w.world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<PointerProbe>()->log = &log;
        return go;
    }

    PhysicsWorld w;
    std::vector<std::string> log;
};

TEST_F(PointerPress, PressOverABoxStartsDownReleaseStartsUp) {
    Target("Box", {1, 1, 0})->AddComponent<BoxCollider2D>();
    w.Press({1.3f, 0.7f});
    EXPECT_EQ(log, (std::vector<std::string>{"Box.Down"})) << "started in the press frame";
    w.Release({1.3f, 0.7f});
    // The release frame's physics step resumes the press routine before the release starts.
    EXPECT_EQ(log, (std::vector<std::string>{"Box.Down", "Box.Down+1", "Box.Up"}));
}

TEST_F(PointerPress, RoutinesRunAsRoutinesOfTheComponent) {
    Target("Box", {1, 1, 0})->AddComponent<BoxCollider2D>();
    w.Press({1, 1});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Box.Down");
    w.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Box.Down", "Box.Down+1"}));
    w.Steps(3);
    EXPECT_EQ(log.size(), 2u) << "pressing once starts the routine once";
    // Far from the box, so the release is matched to the earlier press and not to what lies under
    // the pointer.
    w.Release({4, -4});
    EXPECT_EQ(log.back(), "Box.Up") << "a release anywhere after the press";
    w.Release({1, 1});
    w.Steps(2);
    EXPECT_EQ(log.size(), 3u) << "one release per press";
}

TEST_F(PointerPress, CircleColliderAndMisses) {
    Target("Ball", {-1, 2, 0})->AddComponent<CircleCollider2D>()->radius = 0.5f;
    // The centre is at x = -1, so this point is 0.6 away, past the radius of 0.5. The release that
    // follows is over the ball, which shows that a release alone starts nothing.
    w.Press({-1.6f, 2});  // outside the radius
    w.Release({-1, 2});
    w.Steps(2);
    EXPECT_TRUE(log.empty()) << "a press outside starts nothing, nor does its release";

    w.Press({-1.3f, 2.3f});  // inside: 0.42 from the centre
    w.Release({-1, 2});
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "Ball.Down");
    EXPECT_EQ(log.back(), "Ball.Up");
}

TEST_F(PointerPress, PressAndReleaseInOneFrame) {
    Target("Box", {0, 0, 0})->AddComponent<BoxCollider2D>();
    Vector3 s = Camera::main()->WorldToScreenPoint({0, 0, 0});
    InputState& in = w.world.Get<InputState>();
    // Both edges go between one BeginFrame and one Tick. The Press and Release helpers tick once
    // each, so they cannot produce this case. Down+1 is missing from the log because no further
    // step has run yet.
    in.BeginFrame();
    in.OnPointerButton(0, true, {s.x, s.y});
    in.OnPointerButton(0, false, {s.x, s.y});
    w.world.Tick(PhysicsWorld::kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"Box.Down", "Box.Up"}));
}

// The camera sits at z = -10, so the distances are 15, 9 and 10. The nearest box is created
// second, so taking the first or the last one created would fail.
TEST_F(PointerPress, TheNearestColliderToTheCameraTakesThePress) {
    Target("Far", {0, 0, 5})->AddComponent<BoxCollider2D>();
    Target("Near", {0, 0, -1})->AddComponent<BoxCollider2D>();
    Target("Middle", {0, 0, 0})->AddComponent<BoxCollider2D>();
    w.Press({0, 0});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Near.Down");
    w.Release({0, 0});
    EXPECT_EQ(log.back(), "Near.Up");
}

TEST_F(PointerPress, OnlyEnabledCollidersAndComponentsOfActiveObjectsTakePart) {
    GameObject* go = Target("Box", {0, 0, 0});
    auto* collider = go->AddComponent<BoxCollider2D>();
    // Both probes sit on the same object and would write the same text, so the count tells whether
    // one or two of them ran.
    auto* second = go->AddComponent<PointerProbe>();
    second->log = &log;
    second->SetEnabled(false);
    w.Press({0, 0});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Box.Down"), 1) << "the disabled probe is skipped";
    w.Release({0, 0});
    // Lets a routine that is still waiting finish before the log is cleared; a late line would
    // spoil the empty checks below.
    w.Steps(1);
    log.clear();

    collider->SetEnabled(false);
    w.Press({0, 0});
    w.Release({0, 0});
    EXPECT_TRUE(log.empty()) << "a disabled collider is not hit";

    // Enabled again so that the inactive object is the only reason left for a miss.
    collider->SetEnabled(true);
    go->SetActive(false);
    w.Press({0, 0});
    w.Release({0, 0});
    EXPECT_TRUE(log.empty()) << "nor is an inactive object";
}

TEST_F(PointerPress, ReleaseGoesToThePressedObjectEvenIfItMoved) {
    GameObject* a = Target("A", {-2, 0, 0});
    a->AddComponent<BoxCollider2D>();
    Target("B", {2, 0, 0})->AddComponent<BoxCollider2D>();
    w.Press({-2, 0});
    // After the move A is under neither the press point nor the release point, so only a
    // remembered target can receive the release.
    a->transform()->SetPosition({0, 4, 0});
    w.Release({2, 0});  // over B
    EXPECT_EQ(log.back(), "A.Up");
    EXPECT_EQ(std::count(log.begin(), log.end(), "B.Up"), 0);
}

TEST_F(PointerPress, NothingWithoutAMainCamera) {
    Target("Box", {0, 0, 0})->AddComponent<BoxCollider2D>();
    // Taken while the camera still has its tag, because Camera::main() finds none after the next
    // line.
    Vector3 s = Camera::main()->WorldToScreenPoint({0, 0, 0});
    Camera::main()->gameObject()->tag = "Untagged";
    InputState& in = w.world.Get<InputState>();
    in.BeginFrame();
    in.OnPointerButton(0, true, {s.x, s.y});
    w.world.Tick(PhysicsWorld::kStep);
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerPress, OtherButtonsDoNotPress) {
    Target("Box", {0, 0, 0})->AddComponent<BoxCollider2D>();
    Vector3 s = Camera::main()->WorldToScreenPoint({0, 0, 0});
    InputState& in = w.world.Get<InputState>();
    in.BeginFrame();
    // Written out by hand because the Press helper sends button 0 only. The point is over the box,
    // so the button number alone explains the empty log.
    in.OnPointerButton(1, true, {s.x, s.y});
    w.world.Tick(PhysicsWorld::kStep);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
