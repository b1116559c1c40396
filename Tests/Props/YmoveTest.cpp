#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/audio/AudioSource.h"
#include "FireQianago.h"
#include "Tests/Props/PropWorld.h"
#include "Ymove.h"

namespace game {
namespace {

using testing_support::PropWorld;
using testing_support::StemAngle;

// A pendulum prop standing on an anchor, as the start screen carries it.
struct Pendulum : ::testing::Test {
    PropWorld world;
    GameObject* anchor = nullptr;
    GameObject* prop = nullptr;
    Ymove* move = nullptr;

    // The prop and its anchor; `extra` adds components before they start.
    template <class F = void (*)(GameObject*)>
    void Build(
        Vector3 anchorAt, Vector3 propAt, F extra = [](GameObject*) {}) {
        anchor = world.Marker("Anchor", anchorAt);
        prop = world.Body("Bob", propAt);
        move = prop->AddComponent<Ymove>();
        move->targetObject = anchor->transform();
        extra(prop);
        world.Steps(1);  // Start
    }
    Vector3 P() const { return prop->transform()->position(); }
    Vector3 A() const { return anchor->transform()->position(); }
    // The direction the prop's up axis points to.
    Vector3 Up() const { return prop->transform()->rotation() * Vector3::Up(); }
};

TEST_F(Pendulum, StartTakesItsMeasuresFromThePlacement) {
    Build({0, -2, 0}, {1, 0.5f, 0});
    EXPECT_EQ(move->L, 2.5f);
    EXPECT_EQ(move->limit, 2.5f * 0.8f);
    EXPECT_EQ(move->k, 300.0f);
    EXPECT_EQ(move->bottom, A());
    EXPECT_EQ(move->oriPosition, P());
    EXPECT_EQ(move->rotateAxi, Vector3(0, 0, -1));  // right of the anchor: towards the viewer
    EXPECT_EQ(move->time, 0.02f);
    EXPECT_EQ(prop->GetComponent<Rigidbody2D>()->gravityScale, 0.0f);
    EXPECT_FALSE(move->start);
}

TEST_F(Pendulum, OnlyTheAnchorIsAnEditorFieldAndTheSwingStrengthIsTheConstructors) {
    std::vector<std::string_view> names;
    for (const auto& f : engine::TypeOf<Ymove>().fields)
        names.push_back(f.name);
    EXPECT_EQ(names, std::vector<std::string_view>{"targetObject"});
    Build({0, -2, 0}, {1, 0.5f, 0});
    EXPECT_EQ(move->g, 10000.8f);
}

TEST_F(Pendulum, ReleasedAtRestLengthStraightAboveItStaysAtRest) {
    Build({0, -2, 0}, {0, 0.5f, 0});
    world.Press(P());
    world.Release(P());
    ASSERT_TRUE(move->start);
    world.Steps(200);
    EXPECT_EQ(P(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(move->v, Vector3{});
    EXPECT_EQ(move->ow, 0.0f);
    EXPECT_NEAR((Up() - Vector3::Up()).Magnitude(), 0.0f, 1e-6f);
}

TEST_F(Pendulum, AtItsAnchorTheSpringHasNoDirectionAndAppliesNoForce) {
    Build({0, -2, 0}, {0, -2, 0});
    world.Press(P());
    world.Release(P());
    world.Steps(20);
    EXPECT_EQ(P(), Vector3(0, -2, 0));  // no NaN from normalising a zero vector
    EXPECT_EQ(move->v, Vector3{});
}

TEST_F(Pendulum, DragFollowsWithTheGrabOffsetWithinReachBoundaryIncluded) {
    Build({0, -2, 0}, {1, 0.5f, 0});
    ASSERT_EQ(move->limit, 2.0f);  // 0.8 x 2.5, exact in floats
    const Vector3 ori = move->oriPosition;
    const Vector3 grab{0.25f, 0.25f, 0};  // pressed off the prop's centre
    world.Press(ori + grab);
    EXPECT_EQ(P(), ori);

    world.MoveTo(ori + Vector3(1, 0, 0) + grab);
    EXPECT_EQ(P(), ori + Vector3(1, 0, 0));
    world.MoveTo(ori + Vector3(2, 0, 0) + grab);  // exactly at the reach
    EXPECT_EQ(P(), ori + Vector3(2, 0, 0));
    world.MoveTo(ori + Vector3(2.0625f, 0, 0) + grab);  // just beyond: stays at the last point in reach
    EXPECT_EQ(P(), ori + Vector3(2, 0, 0));
    world.MoveTo(ori + Vector3(0, 3, 0) + grab);
    EXPECT_EQ(P(), ori + Vector3(2, 0, 0));
    world.MoveTo(ori + Vector3(0, -1.5f, 0) + grab);  // back in reach: follows again
    EXPECT_EQ(P(), ori + Vector3(0, -1.5f, 0));
    EXPECT_FALSE(move->start);

    // While held, the prop keeps turning away from the anchor.
    world.Steps(1);
    Vector3 stem = (P() - A()).Normalized();
    EXPECT_NEAR((Up() - stem).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(Pendulum, ReleasedSidewaysItSwaysBackUprightWithShrinkingSwingsWhileBouncing) {
    Build({0, -2, 0}, {0.5f, 0.5f, 0});
    world.Press(P());
    world.MoveTo({1.5f, 0.5f, 0});
    world.Release({1.5f, 0.5f, 0});
    ASSERT_TRUE(move->start);

    // Per window of 50 steps: the widest swing, how often it crosses the vertical, and the
    // shortest and longest stem.
    struct Window {
        float swing = 0;
        int crossings = 0;
        float shortest = 1e9f, longest = 0;
    };
    std::vector<Window> windows(6);
    float last = StemAngle(P(), A());
    for (int i = 0; i < 300; ++i) {
        world.Steps(1);
        Window& win = windows[i / 50];
        float angle = StemAngle(P(), A());
        float stem = (P() - A()).Magnitude();
        win.swing = std::max(win.swing, std::fabs(angle));
        win.crossings += (angle < 0) != (last < 0) ? 1 : 0;
        win.shortest = std::min(win.shortest, stem);
        win.longest = std::max(win.longest, stem);
        last = angle;
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(windows[i].crossings, 10);  // it swings to both sides of the vertical
        if (i > 0) {
            EXPECT_LT(windows[i].swing, windows[i - 1].swing * 0.6f);
        }
        EXPECT_LT(windows[i].shortest, move->L);  // and bounces about the rest length
        EXPECT_GT(windows[i].longest, move->L);
    }
    EXPECT_GT(windows[0].swing, 0.5f);
    EXPECT_LT(windows[5].swing, 0.02f);
    EXPECT_LT(windows[1].longest - windows[1].shortest, windows[0].longest - windows[0].shortest);
    // Turned at the start of each step, it points away from its anchor up to that step's motion.
    EXPECT_NEAR((Up() - (P() - A()).Normalized()).Magnitude(), 0.0f, 1e-2f);
}

TEST_F(Pendulum, EachReleasePlaysTheSoundAndWithoutASourceStillMoves) {
    AudioSource* audio = nullptr;
    Build({0, -2, 0}, {0.5f, 0.5f, 0}, [&](GameObject* go) {
        audio = go->AddComponent<AudioSource>();
        audio->clip = AudioClip::Create("release", std::vector<float>(4800, 0.1f), 1, 48000);
    });
    world.Press(P());
    EXPECT_FALSE(audio->isPlaying());
    world.Release(P());
    EXPECT_TRUE(audio->isPlaying());

    DestroyImmediate(audio);
    world.Press(P());
    world.MoveTo(P() + Vector3(0.5f, 0, 0));
    world.Release(P());
    EXPECT_TRUE(move->start);
    Vector3 before = P();
    world.Steps(5);
    EXPECT_NE(P(), before);
}

TEST_F(Pendulum, ThirdReleaseLaunchesThePropAndHidesTheChild) {
    Build({0, -2, 0}, {0.5f, 0.5f, 0});
    GameObject* child = world.w->CreateGameObject("Stem", prop->transform());
    auto* fire = prop->AddComponent<FireQianago>();
    fire->child = child;
    auto* body = prop->GetComponent<Rigidbody2D>();
    world.Steps(1);

    for (int i = 0; i < 2; ++i) {
        world.Press(P());
        world.Release(P());
        world.Steps(3);
    }
    EXPECT_EQ(fire->click, 2);
    EXPECT_TRUE(move->enabled());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(body->velocity, Vector2(0, 0));

    world.Press(P());
    world.Release(P());
    EXPECT_EQ(fire->click, 3);
    world.Steps(1);  // the physics step after the third release
    EXPECT_FALSE(move->enabled());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(body->velocity, Vector2(60, 120));
    for (int i = 0; i < 5; ++i) {
        Vector3 before = P();
        world.Steps(1);
        Vector3 d = P() - before;
        EXPECT_NEAR(d.x, 1.2f, 1e-4f);
        EXPECT_NEAR(d.y, 2.4f, 1e-4f);
    }
    // Presses no longer reach the disabled spring; the launch goes on.
    world.Press(P());
    EXPECT_EQ(body->velocity, Vector2(60, 120));
}

TEST(FireQianago, WithoutSpringOrChildTheLaunchStillSetsTheVelocity) {
    PropWorld world;
    GameObject* prop = world.Body("Bare", {0, 0, 0});
    prop->GetComponent<Rigidbody2D>()->gravityScale = 0;
    auto* fire = prop->AddComponent<FireQianago>();
    world.Steps(1);
    fire->click = 3;
    world.Steps(1);
    EXPECT_EQ(prop->GetComponent<Rigidbody2D>()->velocity, Vector2(60, 120));
}

}  // namespace
}  // namespace game
