/*
 * Runs the player's animation component in a stepped test world and checks alpha, scale, spawned
 * objects, log lines and sound at chosen frames. The fixture steps once after building the player,
 * so the rest colour and scale are taken before a test starts an effect. Tests then call a Play
 * method and step a counted number of 0.01 s frames, so a step count reads directly as hundredths
 * of a second into the animation.
 */
#include <gtest/gtest.h>

#include "EffectObj/MissEffect.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

// A player object on its own, frames of 1/100 s so that the animation times land on frames.
struct PlayerFixture : ::testing::Test {
    PlayerFixture() {
        w.host().SetFrameStep(0.01);
        RegisterGame(w.world());
        go = w->CreateGameObject("Player");
        go->transform()->SetPosition({2, 3, 0});
        sprite = go->AddComponent<SpriteRenderer>();
        // Set before the first step, because that step takes it as the rest colour. The uneven
        // channels show whether a flash disturbs more than the alpha.
        sprite->SetColor(Color(1, 0.5f, 0.25f, 1));
        pc = go->AddComponent<PlayerControllor>();
        w.Step();  // Start: rest state and templates
    }
    float Alpha() const { return sprite->color().a; }
    Vector3 Scale() const { return go->transform()->localScale(); }
    // Matches any part of the name, so "EffectObj" would also count an object called
    // "ExposeEffectObj".
    int Count(std::string_view namePart) {
        int n = 0;
        w.world().ForEachObject(true,
                                [&](GameObject* g) { n += g->name.find(namePart) != std::string::npos; });
        return n;
    }

    TestWorld w{Booted{}};
    GameObject* go;
    SpriteRenderer* sprite;
    PlayerControllor* pc;
};

void ExpectScale(Vector3 got, Vector3 want, float eps = 2e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(PlayerFixture, HurtFlashBlinksTheAlphaAndSpawnsAMarkerAboveAtOnce) {
    pc->PlayHurtFlash();
    EXPECT_EQ(w.CountLog("PlayHurtFlash"), 1);
    ASSERT_EQ(Count("MissEffect"), 1);
    MissEffect* marker = FindObjectOfType<MissEffect>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform()->position(), Vector3(2, 4, 0));
    // Each leg of the blink lasts ten frames, 0.1 s: down to 0.3, up to 1, and the same again.
    const float want[] = {0.3f, 1.0f, 0.3f, 1.0f};
    for (float a : want) {
        w.Step(10);
        EXPECT_NEAR(Alpha(), a, 1e-3f);
    }
    // After 40 frames the alpha is only checked to be near 1; one more frame lets the flash
    // finish, so the colour can be compared exactly.
    w.Step();
    EXPECT_EQ(sprite->color(), Color(1, 0.5f, 0.25f, 1));  // exactly the rest colour
}

TEST_F(PlayerFixture, ASecondHurtFlashRestartsFromRest) {
    pc->PlayHurtFlash();
    w.Step(5);
    EXPECT_LT(Alpha(), 1.0f);
    pc->PlayHurtFlash();
    EXPECT_EQ(Alpha(), 1.0f);  // snapped back
    EXPECT_EQ(Count("MissEffect"), 2);
    // Ten frames after the second call. The first flash would be at frame 15 by now, on its way
    // back up rather than at its lowest.
    w.Step(10);
    EXPECT_NEAR(Alpha(), 0.3f, 1e-3f);  // a full new flash from its start
}

TEST_F(PlayerFixture, TurnAttackFlipsTheWidthThroughZero) {
    pc->PlayTurnAttack();
    EXPECT_EQ(w.CountLog("PlayTurnAttack"), 1);
    // The width reaches 0 at frame 5 and -0.9 at frame 10, holds until frame 15 and is back at 1
    // by frame 25.
    w.Step(5);
    ExpectScale(Scale(), {0, 1, 1});
    w.Step(5);
    ExpectScale(Scale(), {-0.9f, 1, 1});
    w.Step(5);
    ExpectScale(Scale(), {-0.9f, 1, 1});  // the pause
    w.Step(10);
    ExpectScale(Scale(), {1, 1, 1});
}

TEST_F(PlayerFixture, DashStretchesFromTheRestScale) {
    go->transform()->SetLocalScale({2, 2, 1});
    // The first component took (1, 1, 1) at its Start and would not notice the new scale. Both
    // stay on the object; pc now points at the second.
    PlayerFixture::pc = go->AddComponent<PlayerControllor>();  // a fresh rest state of (2, 2, 1)
    w.Step();
    pc->PlayDashStretch(0.4f, 1.6f, 0.5f);
    EXPECT_EQ(w.CountLog("PlayDashStretch"), 1);
    EXPECT_EQ(Count("EffectObj"), 1);  // the burst, at the character
    // The peak comes at frame 18 of 40: width 2 * 1.6 = 3.2, height 2 * 0.5 = 1. The other 22
    // frames lead back to rest.
    w.Step(18);
    ExpectScale(Scale(), {3.2f, 1, 1});
    w.Step(22);
    ExpectScale(Scale(), {2, 2, 1});
}

TEST_F(PlayerFixture, ADashDuringATurnAttackTakesOverTheScale) {
    pc->PlayTurnAttack();
    w.Step(7);
    pc->PlayDashStretch(0.4f);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));  // snapped to rest, the attack dropped
    w.Step(18);
    ExpectScale(Scale(), {1.6f, 0.5f, 1});
    w.Step(40);
    ExpectScale(Scale(), {1, 1, 1});
}

TEST_F(PlayerFixture, StopAllAnimationsRestoresTheRestState) {
    pc->PlayHurtFlash();
    pc->PlayTurnAttack();
    w.Step(7);
    pc->StopAllAnimations();
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    EXPECT_EQ(sprite->color(), Color(1, 0.5f, 0.25f, 1));
    // A flash that was still running would be at frame 37 of its 40 here, with the alpha not yet
    // back at 1.
    w.Step(30);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    EXPECT_EQ(sprite->color(), Color(1, 0.5f, 0.25f, 1));
}

TEST_F(PlayerFixture, SoundsPlayAsOneShotsOnThePlayersSource) {
    auto* source = go->AddComponent<AudioSource>();
    pc->playerAudioSource = Handle<AudioSource>(source);
    pc->hitClip = SilentClip(0.3f);
    pc->PlayTurnAttack();
    w.Step();
    EXPECT_TRUE(source->isPlaying());
    w.StepSeconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    pc->PlayDashStretch(0.4f);  // no rush clip: silently no sound
    w.Step();
    EXPECT_FALSE(source->isPlaying());
}

// Builds its own world because the fixture always adds a SpriteRenderer.
TEST(PlayerControllor, WithoutASpriteRendererTheHurtFlashDoesNothing) {
    TestWorld w{Booted{}};
    RegisterGame(w.world());
    GameObject* go = w->CreateGameObject("Player");
    auto* pc = go->AddComponent<PlayerControllor>();
    w.Step();
    EXPECT_EQ(pc->restColor(), Color(0, 0, 0, 0));
    pc->PlayHurtFlash();
    EXPECT_FALSE(w.HasLog("PlayHurtFlash"));
    EXPECT_EQ(FindObjectOfType<MissEffect>(), nullptr);
    pc->CreateMissEffect();  // called directly it still spawns the marker
    EXPECT_NE(FindObjectOfType<MissEffect>(), nullptr);
}

}  // namespace
}  // namespace game::test
