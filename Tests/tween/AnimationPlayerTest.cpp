// The clip player in a world: poses at chosen frames, once and looping, and events calling
// registered methods by name.
#include <gtest/gtest.h>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/Transform.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/Register.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Engine/tween/anim/AnimationPlayer.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

ClipKey Key(float time, std::array<float, 4> value) {
    ClipKey k;
    k.time = time;
    k.value = value;
    return k;
}

// Hides its object when the animation says so, like the game's effect objects.
class Hider : public Component {
public:
    void AnimMethod() {
        ++calls;
        gameObject()->SetActive(false);
    }
    int calls = 0;
};
class LoudHider : public Hider {};
// Ticks of every Counter, readable after the counters are gone.
int g_ticks = 0;

class Counter : public Component {
public:
    void Tick() {
        ++ticks;
        ++g_ticks;
    }
    void StopPlayer() { GetComponent<AnimationPlayer>()->Stop(); }
    void DestroySelf() { world().DestroyImmediate(gameObject()); }
    int ticks = 0;
};

class Animations : public ::testing::Test {
protected:
    Animations() {
        w.host().SetFrameStep(1.0 / 64);
        go = w->CreateGameObject("Effect");
        auto& events = w->Get<AnimationEventRegistry>();
        events.Register<Hider>("AnimMethod", &Hider::AnimMethod);
        events.Register<Counter>("Tick", &Counter::Tick);
        events.Register<Counter>("StopPlayer", &Counter::StopPlayer);
        events.Register<Counter>("DestroySelf", &Counter::DestroySelf);
    }
    // Scale x 1 → 3 over 0.5 s, sprite frames at 0, 0.25 and 0.375, alpha 1 → 0 at the end.
    std::shared_ptr<AnimationClip> BurstClip() {
        auto c = std::make_shared<AnimationClip>();
        c->name = "Burst";
        ClipTrack scale;
        scale.property = ClipProperty::LocalScale;
        scale.keys = {Key(0, {1, 1, 1}), Key(0.5f, {3, 1, 1})};
        ClipTrack frames;
        frames.property = ClipProperty::Sprite;
        for (int i = 0; i < 3; ++i) {
            ClipKey k;
            k.time = i == 0 ? 0 : 0.125f + 0.125f * i;
            k.spriteAsset = sprites[i];
            frames.keys.push_back(k);
        }
        ClipTrack alpha;
        alpha.property = ClipProperty::Alpha;
        alpha.keys = {Key(0, {1}), Key(0.5f, {0})};
        c->tracks = {scale, frames, alpha};
        c->Normalise();
        return c;
    }
    AnimationPlayer* AddPlayer(std::shared_ptr<AnimationClip> clip, bool loop = false) {
        auto* p = go->AddComponent<AnimationPlayer>();
        p->clip = std::move(clip);
        p->loop = loop;
        return p;
    }

    TestWorld w;
    GameObject* go = nullptr;
    std::shared_ptr<Sprite> sprites[3] = {std::make_shared<Sprite>(), std::make_shared<Sprite>(),
                                          std::make_shared<Sprite>()};
};

TEST_F(Animations, FramesAndKeysAtChosenTimesThenTheLastPoseHolds) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    AnimationPlayer* p = AddPlayer(BurstClip());
    w.Step();  // Start plays it and sets the pose of time 0; it moves from the next frame
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0);
    EXPECT_EQ(sprite->sprite, sprites[0]);
    w.Step(16);  // 0.25 s
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
    EXPECT_FLOAT_EQ(sprite->color().a, 0.5f);
    EXPECT_EQ(sprite->sprite, sprites[1]);
    w.Step(7);
    EXPECT_EQ(sprite->sprite, sprites[1]);
    w.Step(1);  // 0.375 s
    EXPECT_EQ(sprite->sprite, sprites[2]);
    w.Step(8);  // 0.5 s: the end
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3);
    EXPECT_FALSE(p->isPlaying());
    w.Step(8);
    EXPECT_FLOAT_EQ(p->time(), 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3);
}

TEST_F(Animations, ALoopingClipWrapsAndCarriesTheOvershoot) {
    w.host().SetFrameStep(0.1875);
    AnimationPlayer* p = AddPlayer(BurstClip(), true);
    w.Step();   // started
    w.Step(3);  // 0.5625 s: 0.0625 into round 2
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 0.0625f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.25f);
}

TEST_F(Animations, AnEventCallsTheRegisteredMethodOnceAtItsTime) {
    auto clip = BurstClip();
    clip->events = {{0.25f, "AnimMethod"}};
    go->AddComponent<SpriteRenderer>();
    auto* hider = go->AddComponent<Hider>();
    AddPlayer(clip);
    w.Step();
    w.Step(15);
    EXPECT_EQ(hider->calls, 0);
    w.Step(1);  // 0.25 s
    EXPECT_EQ(hider->calls, 1);
    EXPECT_FALSE(go->activeSelf());
    w.Step(64);
    EXPECT_EQ(hider->calls, 1);
    // Hidden, not destroyed: it stays in the scene.
    EXPECT_TRUE(IsAlive(go));
    EXPECT_EQ(w->Find("Effect"), nullptr);  // not found while inactive
    EXPECT_TRUE(w.Errors().empty());
}

TEST_F(Animations, EventsOfALoopingClipFireOncePerRoundAtStartAndEndAlike) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 0.25f;
    clip->events = {{0, "Tick"}, {0.125f, "Tick"}, {0.25f, "Tick"}};
    auto* counter = go->AddComponent<Counter>();
    AddPlayer(clip, true);
    w.Step();
    EXPECT_EQ(counter->ticks, 0);  // due at the first advance
    w.Step();
    EXPECT_EQ(counter->ticks, 1);  // time 0
    w.Step(15);                    // 0.25 s: mid event and the end of round 1, then 0 of round 2
    EXPECT_EQ(counter->ticks, 4);
    w.Step(16);
    EXPECT_EQ(counter->ticks, 7);
}

TEST_F(Animations, AnUnknownMethodIsLoggedOnceAsAnError) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 0.25f;
    clip->events = {{0.125f, "NoSuchMethod"}};
    go->AddComponent<Hider>();  // registers other methods only
    AddPlayer(clip, true);
    w.Step(64);  // four rounds
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("\"NoSuchMethod\""), std::string::npos) << w.Errors()[0];
    EXPECT_NE(w.Errors()[0].find("\"Pulse\""), std::string::npos) << w.Errors()[0];
}

TEST_F(Animations, AMethodRegisteredForABaseTypeReachesDerivedComponents) {
    auto clip = std::make_shared<AnimationClip>();
    clip->events = {{0, "AnimMethod"}};
    auto* loud = go->AddComponent<LoudHider>();
    AddPlayer(clip);
    w.Step(2);
    EXPECT_EQ(loud->calls, 1);
    EXPECT_EQ(w->Get<AnimationEventRegistry>().Invoke(*go, "AnimMethod"), 1);
    EXPECT_EQ(w->Get<AnimationEventRegistry>().Invoke(*go, "Tick"), 0);
}

TEST_F(Animations, AnEventMayStopThePlayerOrDestroyTheObject) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Stopper";
    clip->length = 1;
    clip->events = {{0.125f, "Tick"}, {0.25f, "StopPlayer"}, {0.25f, "Tick"}};
    auto* counter = go->AddComponent<Counter>();
    AnimationPlayer* p = AddPlayer(clip);
    w.Step(1 + 16);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(counter->ticks, 1);  // the tick after the stop did not fire
    auto doom = std::make_shared<AnimationClip>();
    doom->events = {{0.5f, "DestroySelf"}, {0.5f, "Tick"}};
    doom->Normalise();
    Handle<GameObject> obj(go);
    p->Play(doom);
    g_ticks = 0;
    w.Step(32);             // the object destroys itself at 0.5 s, inside the player's advance
    EXPECT_EQ(g_ticks, 0);  // and the tick after that event did not fire
    EXPECT_FALSE(obj);
    w.Step(4);
    EXPECT_TRUE(w.Errors().empty());
}

TEST_F(Animations, PlaybackHoldsWhileDisabledAndNeedsPlayWithoutPlayOnStart) {
    AnimationPlayer* p = AddPlayer(BurstClip());
    p->playOnStart = false;
    w.Step(8);
    EXPECT_FALSE(p->isPlaying());
    p->Play();  // between frames: it moves from the next frame on
    w.Step(8);  // 0.125 s
    EXPECT_FLOAT_EQ(p->time(), 0.125f);
    p->SetEnabled(false);
    w.Step(16);
    EXPECT_FLOAT_EQ(p->time(), 0.125f);
    p->SetEnabled(true);
    w.Step(8);
    EXPECT_FLOAT_EQ(p->time(), 0.25f);
}

TEST_F(Animations, ATrackOnAMissingChildOrSpriteIsReportedOnceAndSkipped) {
    auto clip = BurstClip();
    clip->tracks[0].path = "Wing";
    AnimationPlayer* p = AddPlayer(clip, true);
    w.Step(80);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(go->transform()->localScale(), Vector3::One());
    // "Wing" is missing, and the sprite and alpha tracks find no sprite renderer: one line
    // for the path and one for the renderer, however often the clip loops.
    ASSERT_EQ(w.Errors().size(), 2u);
    EXPECT_NE(w.Errors()[0].find("\"Wing\""), std::string::npos);
    EXPECT_NE(w.Errors()[1].find("no SpriteRenderer"), std::string::npos);
}

TEST_F(Animations, ChildTracksMoveTheNamedChild) {
    GameObject* child = w->CreateGameObject("Glow", go->transform());
    auto clip = std::make_shared<AnimationClip>();
    ClipTrack pos;
    pos.path = "Glow";
    pos.property = ClipProperty::LocalPosition;
    pos.keys = {Key(0, {0, 0, 0}), Key(1, {0, 4, 0})};
    clip->tracks = {pos};
    clip->Normalise();
    AddPlayer(clip);
    w.Step(1 + 32);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 2);
    EXPECT_EQ(go->transform()->localPosition(), Vector3::Zero());
}

TEST_F(Animations, TheComponentIsRegisteredByName) {
    ComponentRegistry& registry = w->Get<ComponentRegistry>();
    RegisterTweenComponents(registry);
    const ComponentType* type = registry.FindByName("AnimationPlayer");
    ASSERT_NE(type, nullptr);
    auto made = type->create();
    EXPECT_NE(dynamic_cast<AnimationPlayer*>(made.get()), nullptr);
}

}  // namespace
}  // namespace engine::test
