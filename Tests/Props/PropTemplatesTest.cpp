/*
 * Loads the shipped spring prop templates, places copies in a physics world and checks both their
 * wiring and their response to the pointer. The fixture registers the component types and sets the
 * assets root; Place then turns a path into a running copy. After that, input goes through
 * PropWorld in world coordinates, and the frames it runs drive the scripts and the physics.
 */
#include <gtest/gtest.h>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/audio/Register.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/physics/Register.h"
#include "Engine/render/Register.h"
#include "FireQianago.h"
#include "RegisterProps.h"
#include "Tests/Props/PropWorld.h"
#include "Ymove.h"
#include "test.h"

namespace game {
namespace {

using testing_support::PropWorld;

// The props as the start screen places them: copies of the shipped templates.
struct PropTemplates : ::testing::Test {
    PropWorld world;

    // The component types must be registered before the first load, because the templates refer to
    // them by name.
    PropTemplates() {
        ComponentRegistry& registry = world.w->Get<ComponentRegistry>();
        RegisterRenderComponents(registry);
        RegisterPhysicsComponents(registry);
        RegisterAudioComponents(registry);
        RegisterServiceComponents(registry);
        world.w->Get<ResourceStore>().SetRoot(TAMSINE_ASSETS_DIR);
    }
    // Gives null for a missing template, so callers assert on the result before using it. The
    // position is set before the frame that runs Start, so anything a script reads there is
    // already in its final place; the template itself is not moved.
    GameObject* Place(const char* path, Vector3 at) {
        GameObject* original = world.w->Get<ResourceStore>().Load<GameObject>(path);
        if (!original) return nullptr;
        GameObject* copy = Instantiate(original);
        copy->transform()->SetPosition(at);
        world.Steps(1);  // Start
        return copy;
    }
};

// Two copies are placed to show that references inside a template are remapped per copy: those of
// a must point into a. Only a is dragged, and the bob of b has to stay at its offset (0.02, 1.5)
// from the root at x = 2, that is at (2.02, 1.5).
TEST_F(PropTemplates, PendulumIsWiredToItsOwnAnchorSocketAndSound) {
    GameObject* a = Place("Props/SpringPendulum", {-2, 0, 0});
    GameObject* b = Place("Props/SpringPendulum", {2, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(world.w.Errors().empty());
    GameObject* bob = a->transform()->Find("Bob")->gameObject();
    auto* move = bob->GetComponent<Ymove>();
    auto* fire = bob->GetComponent<FireQianago>();
    auto* audio = bob->GetComponent<AudioSource>();
    ASSERT_TRUE(move && fire && audio && bob->GetComponent<Collider2D>());
    EXPECT_EQ(move->targetObject.Get(), a->transform()->Find("Anchor"));
    EXPECT_EQ(fire->child.Get(), a->transform()->Find("Bob/Socket")->gameObject());
    EXPECT_EQ(fire->move.Get(), move);
    ASSERT_NE(audio->clip, nullptr);
    EXPECT_GT(audio->clip->length(), 0.0f);
    EXPECT_GT(move->L, 0.0f);
    EXPECT_NE(move->rotateAxi, Vector3{});  // it starts off the vertical, so it has a side to sway from

    // Dragged aside and let go: the boing plays and it sways back towards upright.
    Vector3 start = bob->transform()->position();
    // With its root at x = -2 the bob starts at (-1.98, 1.5), and the drag takes it to (-1.23,
    // 1.25). Press, move and release run one frame apiece, so the script sees them as separate
    // steps.
    world.Press(start);
    world.MoveTo(start + Vector3(0.75f, -0.25f, 0));
    world.Release(start + Vector3(0.75f, -0.25f, 0));
    EXPECT_TRUE(audio->isPlaying());
    // 300 frames of 0.02 s give the sway 6 seconds to die down; the limit of 0.02 radians is a
    // little over one degree.
    world.Steps(300);
    Vector3 anchor = move->targetObject->position();
    EXPECT_LT(std::fabs(testing_support::StemAngle(bob->transform()->position(), anchor)), 0.02f);
    // The other copy did not move.
    EXPECT_EQ(b->transform()->Find("Bob")->position(), Vector3(2.02f, 1.5f, 0));
}

TEST_F(PropTemplates, TestPropFindsBottom1AndRisesOnAnyRelease) {
    GameObject* prop = Place("Props/SpringTestProp", {0, -3, 0});
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(world.w.Errors().empty());
    GameObject* block = prop->transform()->Find("Block")->gameObject();
    auto* spring = block->GetComponent<test>();
    ASSERT_NE(spring, nullptr);
    // The marker is looked up within the placed copy, so the value includes the root's offset of
    // -3 in y.
    EXPECT_EQ(spring->bottom, prop->transform()->Find("Bottom1")->position());
    // With no gravity on the body, a later change in height cannot come from falling.
    EXPECT_EQ(block->GetComponent<Rigidbody2D>()->gravityScale, 0.0f);
    float rest = block->transform()->position().y;
    // The point (3, 6) is far from the block near the root at (0, -3): the release counts wherever
    // it happens. Ten frames are 0.2 s, enough to see it rise above its rest height.
    world.Press({3, 6, 0});
    world.Release({3, 6, 0});
    world.Steps(10);
    EXPECT_GT(block->transform()->position().y, rest);
}

}  // namespace
}  // namespace game
