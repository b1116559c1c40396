/*
 * Runs short-lived effect objects in a booted test world and checks how they move, fade, hide or
 * disappear at given frame counts. The fixture fixes the frame length, so a number of steps stands
 * for an exact time on the animation. Markers are either built by hand, with a different thing to
 * fade in each test, or instantiated from the shipped prefabs. Handles taken before stepping show
 * whether an object still exists, since its raw pointer must not be read once it is destroyed.
 */
#include <gtest/gtest.h>

#include "EffectObj/EffectObj.h"
#include "EffectObj/ExposeEffectObj.h"
#include "EffectObj/MissEffect.h"
#include "Engine/render/Renderer.h"
#include "Engine/ui/CanvasGroup.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

struct Effects : ::testing::Test {
    Effects() {
        // One step is a hundredth of a second, so Step(50) advances half a second; the step counts
        // in every test depend on this value.
        w.host().SetFrameStep(0.01);
        RegisterGame(w.world());
    }
    // A marker at (0, 2, 0) with what `build` puts on it; its hooks run on the next frame.
    template <class F>
    GameObject* Marker(F&& build) {
        GameObject* go = w->CreateGameObject("Marker");
        go->transform()->SetPosition({0, 2, 0});
        build(go);
        go->AddComponent<MissEffect>();
        return go;
    }
    TestWorld w{Booted{}};
};

TEST_F(Effects, AMarkerDrawnBySpritesRisesAndFadesThemAllInOneSecond) {
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    GameObject* go = Marker([&](GameObject* m) {
        a = m->AddComponent<SpriteRenderer>();
        // The second sprite sits on a child, so the fade has to reach below the marker's own
        // object.
        b = w->CreateGameObject("Child", m->transform())->AddComponent<SpriteRenderer>();
    });
    Handle<GameObject> h(go);
    w.Step();  // Start builds the animation; it moves from the next frame on
    w.Step(50);
    // The rise is from 2 to 2.5; at half time OutQuad has covered 0.75 of it, about y = 2.375,
    // where a linear move would only be at 2.25.
    EXPECT_GT(go->transform()->position().y, 2.25f);  // OutQuad: past half way at half time
    EXPECT_GT(a->color().a, 0.0f);
    // That makes 100 frames, the first of which only starts the animation. OutQuad then has 0.01
    // squared, or 0.0001, of its way left, well inside the tolerance.
    w.Step(49);  // 0.99 s
    EXPECT_NEAR(go->transform()->position().y, 2.5f, 1e-3f);
    EXPECT_NEAR(a->color().a, 0.0f, 1e-3f);
    EXPECT_NEAR(b->color().a, 0.0f, 1e-3f);
    w.Step(2);
    EXPECT_FALSE(h);
}

TEST_F(Effects, AMarkerDrawnByACanvasGroupFadesIt) {
    CanvasGroup* group = nullptr;
    GameObject* go = Marker([&](GameObject* m) { group = m->AddComponent<CanvasGroup>(); });
    Handle<GameObject> h(go);
    w.Step(1 + 99);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-3f);
    w.Step(2);
    EXPECT_FALSE(h);
}

TEST_F(Effects, AMarkerDrawnByAMaterialColourRisesThenFadesOverTwoSeconds) {
    Renderer* r = nullptr;
    GameObject* go = Marker([&](GameObject* m) {
        r = m->AddComponent<Renderer>();
        r->material().SetColor("_Color", Color(1, 1, 1, 1));
    });
    Handle<GameObject> h(go);
    // One starting frame plus a full second: the rise is complete and the fade is only about to
    // begin.
    w.Step(101);
    EXPECT_NEAR(go->transform()->position().y, 2.5f, 1e-4f);
    EXPECT_NEAR(r->material().GetColor("_Color").a, 1.0f, 1e-4f);  // fully visible while it rose
    w.Step(50);
    EXPECT_NEAR(r->material().GetColor("_Color").a, 0.25f, 0.01f);  // OutQuad half way
    w.Step(49);                                                     // 1.99 s
    EXPECT_NEAR(r->material().GetColor("_Color").a, 0.0f, 1e-3f);
    w.Step(2);
    EXPECT_FALSE(h);
}

TEST_F(Effects, AMarkerWithNothingToFadeRisesWaitsAndGoesAtTwoSeconds) {
    Renderer* r = nullptr;
    GameObject* go = Marker([&](GameObject* m) { r = m->AddComponent<Renderer>(); });  // no "_Color"
    Handle<GameObject> h(go);
    w.Step(180);
    EXPECT_TRUE(h);
    EXPECT_NEAR(go->transform()->position().y, 2.5f, 1e-4f);
    EXPECT_FALSE(r->material().HasProperty("_Color"));
    // 202 frames in all, or 2.01 s after the starting frame.
    w.Step(22);
    EXPECT_FALSE(h);
}

TEST_F(Effects, TheShippedMissMarkerTemplateLivesOneSecond) {
    GameObject* copy =
        Instantiate(Resources::Load<GameObject>("Prefabs/MissEffect"), Vector3{1, 1, 0}, Quaternion());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<MissEffect>(), nullptr);
    Handle<GameObject> h(copy);
    w.Step(100);
    EXPECT_TRUE(h);
    w.Step(2);
    EXPECT_FALSE(h);
}

TEST_F(Effects, AnimMethodHidesTheObjectButKeepsIt) {
    GameObject* a = w->CreateGameObject("Burst");
    Handle<EffectObj> e(a->AddComponent<EffectObj>());
    GameObject* b = w->CreateGameObject("Expose");
    auto* x = b->AddComponent<ExposeEffectObj>();
    Handle<GameObject> hb(b);
    // Called by name, as an animation event calls it.
    EXPECT_EQ(w->Get<AnimationEventRegistry>().Invoke(*a, "AnimMethod"), 1);
    x->AnimMethod();
    w.Step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(e);
    EXPECT_TRUE(hb);
}

TEST_F(Effects, TheShippedBurstPlaysItsClipAndHidesItselfAtTheEnd) {
    GameObject* copy =
        Instantiate(Resources::Load<GameObject>("Prefabs/EffectObj"), Vector3{1, 1, 0}, Quaternion());
    ASSERT_NE(copy, nullptr) << (w.Errors().empty() ? "" : w.Errors()[0]);
    ASSERT_NE(copy->GetComponent<EffectObj>(), nullptr);
    Handle<GameObject> h(copy);
    w.Step(20);
    EXPECT_TRUE(copy->activeSelf());
    w.Step(20);
    EXPECT_TRUE(h);
    // Hidden but not destroyed, so the copy can still be read here; the clip ends between 20 and
    // 40 frames.
    EXPECT_FALSE(copy->activeSelf());
}

}  // namespace
}  // namespace game::test
