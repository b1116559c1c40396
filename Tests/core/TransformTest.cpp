/*
 * Checks transforms in small hierarchies, and the conversion between Euler angles and quaternions,
 * with numbers simple enough to work out by hand. Comparisons allow a small tolerance, because
 * rotations go through floating point.
 */
#include <gtest/gtest.h>

#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPositionFollowsParentRotationAndScale) {
    TestWorld w;
    Transform* p = w->CreateGameObject("P")->transform();
    Transform* c = w->CreateGameObject("C", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 1});
    c->SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and then moved
    // by the parent's 10 in x.
    ExpectNear(c->position(), {10, 2, 0});
    c->SetPosition({10, 4, 0});
    // The same steps backwards: (0, 4, 0) from the parent, turned back to (4, 0, 0), then halved
    // by the scale.
    ExpectNear(c->localPosition(), {2, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    TestWorld w;
    Transform* p = w->CreateGameObject("P")->transform();
    p->SetPosition({5, 5, 0});
    Transform* a = w->CreateGameObject("A")->transform();
    Transform* b = w->CreateGameObject("B")->transform();
    a->SetPosition({1, 1, 0});
    b->SetPosition({1, 1, 0});
    a->SetParent(p, true);
    b->SetParent(p, false);
    // Keeping the world placement leaves a where it was. Object b keeps (1, 1, 0) as its local
    // position instead, which under a parent at (5, 5, 0) lands on (6, 6, 0).
    ExpectNear(a->position(), {1, 1, 0});
    ExpectNear(b->position(), {6, 6, 0});
    EXPECT_EQ(p->childCount(), 2u);
    EXPECT_EQ(p->GetChild(1), b);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
}

struct EulerCase {
    Vector3 in;
    Vector3 out;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Angles outside the range come back as the equal turn within it: -90 as 270, and 450 as 90.
TEST_P(EulerRoundTrip, DegreesComeBackInZeroTo360) {
    Quaternion q = Quaternion::Euler(GetParam().in);
    ExpectNear(q.EulerAngles(), GetParam().out, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 90}, {0, 0, 90}},
                                           EulerCase{{0, 0, -90}, {0, 0, 270}},
                                           EulerCase{{0, 0, 450}, {0, 0, 90}},
                                           EulerCase{{30, 40, 50}, {30, 40, 50}},
                                           EulerCase{{0, 180, 0}, {0, 180, 0}}));

TEST(Transform, RotateAroundTurnsPositionAndRotation) {
    TestWorld w;
    Transform* t = w->CreateGameObject("T")->transform();
    t->SetPosition({2, 0, 0});
    t->RotateAround({1, 0, 0}, {0, 0, 1}, 90);
    // The offset from the pivot, (1, 0, 0), turns to (0, 1, 0); adding the pivot back gives (1, 1,
    // 0). The object itself turns by the same 90 degrees, to which Rotate then adds 45.
    ExpectNear(t->position(), {1, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3);
    t->Rotate({0, 0, 45});
    EXPECT_NEAR(t->eulerAngles().z, 135, 1e-3);
}

}  // namespace
}  // namespace engine::test
