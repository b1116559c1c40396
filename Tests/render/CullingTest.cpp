// The draw list holds only what the camera can see: sprites wholly beside an orthographic view
// are left out, and come back the frame they (or the camera, or a parent) move into it.
#include <gtest/gtest.h>

#include "RenderWorld.h"

namespace engine::test {
namespace {

// A 540 × 960 screen and a camera 5 units high: the view spans x in ±2.8125, y in ±5.
class Culling : public ::testing::Test {
protected:
    Culling() { camera = w.AddCamera(5); }
    size_t Drawn() { return w.Frame().quads.size(); }
    std::shared_ptr<Sprite> Unit() { return CreateSprite(MakeSolidTexture(100, 100, Color::White())); }

    RenderWorld w;
    Camera* camera = nullptr;
};

struct PlaceCase {
    const char* name;
    Vector3 at;  // of a 1 × 1 sprite centred on its object
    bool drawn;
};

class CullingPlaces : public Culling, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CullingPlaces, OnlyWhatReachesTheViewIsDrawn) {
    w.AddSprite("S", Unit(), GetParam().at);
    EXPECT_EQ(Drawn(), GetParam().drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Places, CullingPlaces,
                         ::testing::Values(PlaceCase{"centre", {0, 0, 0}, true},
                                           PlaceCase{"straddling_the_right_edge", {3.2f, 0, 0}, true},
                                           PlaceCase{"just_beyond_the_right_edge", {3.4f, 0, 0}, false},
                                           PlaceCase{"straddling_the_top", {0, 5.4f, 0}, true},
                                           PlaceCase{"far_below", {0, -40, 0}, false},
                                           PlaceCase{"beyond_a_corner", {3.4f, 5.6f, 0}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Culling, ASpriteLeftOutComesBackWhenAnythingMovesItIntoView) {
    GameObject* holder = w.world.CreateGameObject("Holder");
    SpriteRenderer* s = w.AddSprite("S", Unit(), {20, 0, 0}, holder->transform());
    EXPECT_EQ(Drawn(), 0u);
    EXPECT_EQ(Drawn(), 0u) << "still out, from what it knew of its place";

    camera->transform()->SetPosition({20, 0, -10});
    EXPECT_EQ(Drawn(), 1u) << "the camera came to it";
    camera->transform()->SetPosition({0, 0, -10});
    EXPECT_EQ(Drawn(), 0u);

    holder->transform()->SetPosition({-20, 0, 0});
    EXPECT_EQ(Drawn(), 1u) << "its parent brought it into view";
    holder->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Drawn(), 0u);

    s->transform()->SetLocalScale({60, 1, 1});
    EXPECT_EQ(Drawn(), 1u) << "grown until it reaches the view";
    s->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(Drawn(), 0u);

    s->sprite = CreateSprite(MakeSolidTexture(100, 100, Color::White()), 2.5f);  // 40 units wide
    EXPECT_EQ(Drawn(), 1u) << "a bigger picture reaches the view";
}

TEST_F(Culling, AViewTurnedAboutItsAxisSeesWhatIsInsideIt) {
    camera->transform()->SetEulerAngles({0, 0, 90});  // the view is now 10 wide and 5.625 high
    w.AddSprite("S", Unit(), {4, 0, 0});
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Culling, APerspectiveCameraLeavesEverythingIn) {
    camera->orthographic = false;
    w.AddSprite("S", Unit(), {400, 0, 0});
    EXPECT_EQ(Drawn(), 1u) << "nothing is culled where the view is not a box";
}

}  // namespace
}  // namespace engine::test
