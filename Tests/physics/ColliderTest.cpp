/*
 * Checks which points the box and circle colliders contain, then how the world-wide queries and
 * settings of Physics2D behave. The shape tests are tables: each row becomes a fresh world with
 * one placed object, one collider and one queried point. The later tests put several objects in
 * one world, because there the order of creation and the enabled and active states decide the
 * answer. The static Physics2D calls name no world, so a PhysicsWorld has to be alive around them.
 */
#include <gtest/gtest.h>

#include "Engine/physics/BoxCollider2D.h"
#include "Engine/physics/CircleCollider2D.h"
#include "Engine/physics/Physics2D.h"
#include "Engine/physics/Rigidbody2D.h"
#include "PhysicsWorld.h"

namespace engine {
namespace {

using test::PhysicsWorld;

// The defaults let a row give only a position, or a position and a roll, and still mean an
// unscaled object.
struct Placement {
    Vector3 position;
    float rollDegrees = 0;
    Vector3 scale = Vector3::One();
};

// Sets the transform before any collider exists, so the caller adds the collider to an object
// already in its final place. The roll is about z, the only turn these tests use.
GameObject* Place(PhysicsWorld& w, const Placement& p) {
    GameObject* go = w.world.CreateGameObject("Shape");
    go->transform()->SetPosition(p.position);
    go->transform()->SetLocalEulerAngles({0, 0, p.rollDegrees});
    go->transform()->SetLocalScale(p.scale);
    return go;
}

TEST(BoxCollider2D, OverlapPointInItsOwnSpace) {
    struct Case {
        const char* name;
        Placement at;
        Vector2 size, offset;
        Vector2 point;
        bool inside;
    };
    // The point is judged in the box's own space. Turned by 90°, (0, 0.9) lies 0.9 along the box's
    // width, inside its half width of 1. With x scale -2, an offset of 0.5 puts the centre at x =
    // -1, so the box spans -2 to 0 and x = 1 is outside.
    const Case cases[] = {
        {"centre", {{1, 1, 0}}, {2, 1}, {}, {1, 1}, true},
        {"on the edge", {{0, 0, 0}}, {2, 1}, {}, {1, 0.5f}, true},
        {"just outside", {{0, 0, 0}}, {2, 1}, {}, {1.01f, 0}, false},
        {"turned 90°: tall now", {{0, 0, 0}, 90}, {2, 1}, {}, {0, 0.9f}, true},
        {"turned 90°: no longer wide", {{0, 0, 0}, 90}, {2, 1}, {}, {0.9f, 0}, false},
        {"scaled", {{0, 0, 0}, 0, {3, 1, 1}}, {1, 1}, {}, {1.4f, 0}, true},
        {"mirrored by negative scale", {{0, 0, 0}, 0, {-2, 1, 1}}, {1, 1}, {0.5f, 0}, {-1, 0}, true},
        {"mirrored: the offset side is empty", {{0, 0, 0}, 0, {-2, 1, 1}}, {1, 1}, {0.5f, 0}, {1, 0}, false},
        {"offset", {{0, 0, 0}}, {1, 1}, {3, 0}, {3.4f, 0.4f}, true},
        {"z does not matter", {{0, 0, 7}}, {1, 1}, {}, {0.2f, 0.2f}, true},
        {"zero z scale does not matter", {{0, 0, 0}, 0, {1, 1, 0}}, {1, 1}, {}, {0.2f, 0.2f}, true},
        {"flattened to nothing", {{0, 0, 0}, 0, {0, 1, 1}}, {1, 1}, {}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        auto* box = Place(w, c.at)->AddComponent<BoxCollider2D>();
        box->size = c.size;
        box->offset = c.offset;
        EXPECT_EQ(box->OverlapPoint(c.point), c.inside) << c.name;
    }
}

TEST(CircleCollider2D, OverlapPointStaysRound) {
    struct Case {
        const char* name;
        Placement at;
        float radius;
        Vector2 offset, point;
        bool inside;
    };
    // A circle never becomes an ellipse: with scale (1, 3) a radius of 0.5 grows to 1.5 in both
    // directions, so x = 1.4 is inside although x itself is not scaled. The offset takes the full
    // transform: (1, 0) doubled and turned by 90° lands at (0, 2).
    const Case cases[] = {
        {"centre", {{2, -1, 0}}, 0.5f, {}, {2, -1}, true},
        {"on the rim", {{0, 0, 0}}, 1, {}, {0.6f, 0.8f}, true},
        {"beyond the rim", {{0, 0, 0}}, 1, {}, {0.61f, 0.8f}, false},
        {"scale grows the radius by its larger factor", {{0, 0, 0}, 0, {1, 3, 1}}, 0.5f, {}, {1.4f, 0}, true},
        {"offset turns with the object", {{0, 0, 0}, 90, {2, 2, 1}}, 0.25f, {1, 0}, {0, 2}, true},
        {"offset turns: the old side is empty", {{0, 0, 0}, 90, {2, 2, 1}}, 0.25f, {1, 0}, {2, 0}, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        auto* circle = Place(w, c.at)->AddComponent<CircleCollider2D>();
        circle->radius = c.radius;
        circle->offset = c.offset;
        EXPECT_EQ(circle->OverlapPoint(c.point), c.inside) << c.name;
    }
}

TEST(Physics2D, OverlapPointFindsEnabledCollidersInCreationOrder) {
    PhysicsWorld w;
    auto* big = Place(w, {{0, 0, 0}})->AddComponent<BoxCollider2D>();
    big->size = {4, 4};
    auto* small = Place(w, {{1, 1, 0}})->AddComponent<CircleCollider2D>();
    auto* off = Place(w, {{1, 1, 0}})->AddComponent<BoxCollider2D>();
    // This box covers the queried point too, so it would be third in the list below if disabled
    // colliders counted.
    off->SetEnabled(false);

    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), big);
    EXPECT_EQ(Physics2D::OverlapPointAll({1, 1}), (std::vector<Collider2D*>{big, small}));
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
    big->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), small);
}

TEST(Physics2D, GravityAndAttachedBody) {
    PhysicsWorld w;
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
    Physics2D::SetGravity({0, -20});
    // The setter writes to the service of the world in scope, not to a global value.
    EXPECT_EQ(w.world.Get<Physics2DService>().gravity, Vector2(0, -20));

    GameObject* parent = w.world.CreateGameObject("Body");
    Rigidbody2D* body = parent->AddComponent<Rigidbody2D>();
    GameObject* child = w.world.CreateGameObject("Part", parent->transform());
    // The collider has no body on its own object, so the search has to climb to the parent.
    EXPECT_EQ(child->AddComponent<BoxCollider2D>()->attachedRigidbody(), body);
    EXPECT_EQ(Place(w, {})->AddComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine
