// Fades of sprites, materials, canvas groups and audio volume.
#include <gtest/gtest.h>

#include "Engine/audio/AudioSource.h"
#include "Engine/render/Renderer.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/AudioTweens.h"
#include "Engine/tween/CanvasGroupTweens.h"
#include "Engine/tween/SpriteTweens.h"
#include "Engine/ui/CanvasGroup.h"
#include "Tests/tween/TweenFixture.h"

namespace engine::test {
namespace {

using TypedTweens = TweenFixture;

TEST_F(TypedTweens, SpriteFadeChangesOnlyTheAlpha) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetColor({0.25f, 0.5f, 0.75f, 1});
    Tweens::FadeTo(sprite, 0, 1).Curve(Ease::Linear);
    w.Step(16);
    EXPECT_NEAR(sprite->color().a, 0.75f, 1e-6f);
    // The current alpha is passed back so that only red, green and blue change. The fade has to
    // keep these new values to the end; writing a whole colour remembered from its start would
    // undo them.
    sprite->SetColor({1, 0, 0, sprite->color().a});  // another hand on the colour meanwhile
    w.Step(48);
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 0));
}

TEST_F(TypedTweens, AHurtFlashOfFourStepsHitsEachValueOnItsFrame) {
    SetFrameStep(1.0 / 60);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    const Color rest(0.9f, 0.8f, 0.7f, 1);
    sprite->SetColor(rest);
    // Each fade starts from the alpha the one before it left, and the four meet at 0.1 s
    // boundaries. The callback captures locals by reference, which works because it runs inside
    // the last Step below.
    Tweens::Sequence()
        .Then(Tweens::FadeTo(sprite, 0.3f, 0.1f))
        .Then(Tweens::FadeTo(sprite, 1, 0.1f))
        .Then(Tweens::FadeTo(sprite, 0.3f, 0.1f))
        .Then(Tweens::FadeTo(sprite, 1, 0.1f))
        .WhenCompleted([&] { sprite->SetColor(rest); });
    const float expected[] = {0.3f, 1, 0.3f, 1};
    for (float a : expected) {
        // Six frames of 1/60 s make one 0.1 s step, so the steps end on frames 6, 12, 18 and 24.
        w.Step(6);
        EXPECT_FLOAT_EQ(sprite->color().a, a);
    }
    // The completion callback has already run within frame 24, so the colour matches in every
    // channel.
    EXPECT_EQ(sprite->color(), rest);
    EXPECT_EQ(Tweens::CountTweensOf(sprite), 0);
}

TEST_F(TypedTweens, MaterialFadeChangesTheAlphaOfColorAndAddsItWhenMissing) {
    auto* tinted = go->AddComponent<Renderer>();
    tinted->material().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    GameObject* plainObj = w->CreateGameObject("Plain");
    auto* plain = plainObj->AddComponent<Renderer>();
    // Without this precondition the test could pass without ever reaching the case of a missing
    // property.
    ASSERT_FALSE(plain->material().HasProperty("_Color"));
    Tweens::FadeMaterialTo(tinted, 0, 1).Curve(Ease::Linear);
    Tweens::FadeMaterialTo(plain, 0, 1).Curve(Ease::Linear);
    w.Step(32);
    EXPECT_EQ(tinted->material().GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The missing colour is taken as opaque white, so half way only its alpha has dropped to 0.5.
    EXPECT_EQ(plain->material().GetColor("_Color"), Color(1, 1, 1, 0.5f));
    w.Step(32);
    EXPECT_EQ(tinted->material().GetColor("_Color").a, 0);
}

TEST_F(TypedTweens, CanvasGroupFade) {
    auto* group = go->AddComponent<CanvasGroup>();
    Tween t = Tweens::FadeTo(group, 0, 0.5f).Curve(Ease::InQuad);
    w.Step(16);
    // InQuad(0.5) = 0.25, so a quarter of the way from 1 to 0 leaves 0.75.
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-6f);
    w.Step(16);
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_FALSE(t.IsAlive());
}

TEST_F(TypedTweens, AudioVolumeFade) {
    auto* source = go->AddComponent<AudioSource>();
    source->SetVolume(0.8f);
    Tweens::VolumeTo(source, 0, 1).Curve(Ease::InQuad);
    w.Step(32);
    // The same curve takes a quarter off the starting volume: 0.8 − 0.2 = 0.6.
    EXPECT_NEAR(source->volume(), 0.8f * 0.75f, 1e-6f);
    w.Step(32);
    EXPECT_EQ(source->volume(), 0);
}

TEST_F(TypedTweens, ADestroyedComponentEndsItsFadeThoughItsObjectLives) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    Tween fade = Tweens::FadeTo(sprite, 0, 1);
    w.Step(4);
    // Only the component goes. The fade must therefore watch the sprite it was given, since its
    // game object stays alive.
    w->DestroyImmediate(sprite);
    w.Step(4);
    EXPECT_FALSE(fade.IsAlive());
    EXPECT_TRUE(IsAlive(go));
}

}  // namespace
}  // namespace engine::test
