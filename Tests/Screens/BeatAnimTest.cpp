// The beat-animation registry and the swelling animation.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/assets/Resources.h"
#include "Engine/tween/anim/AnimationPlayer.h"
#include "Game/AnimationEventSystem.h"
#include "Game/ScaleDTAnim.h"
#include "ProjectBase/Events/EventsManager.h"
#include "Tests/Screens/ScreenWorld.h"

namespace game::test {
namespace {

// Names in the order of play, shared by all probes. It outlives the fixtures, so the constructor
// of Registry empties it before each test.
std::vector<std::string> g_played;

// Writes its name when played; may unregister itself from a beat while it plays.
class ProbeAnim : public DTAnim {
public:
    int32_t leaveBeat = 0;
    bool leave = false;
    // The name is recorded before the probe leaves the list, so a probe that leaves still counts
    // as played.
    void Play() override {
        g_played.push_back(gameObject()->name);
        if (leave) AnimationEventSystem::Instance()->UnregisterAnimation(leaveBeat, this);
    }
};

struct Registry : ::testing::Test {
    Registry() { g_played.clear(); }
    ProbeAnim* Anim(const std::string& name) { return w->CreateGameObject(name)->AddComponent<ProbeAnim>(); }
    AnimationEventSystem& Events() { return *AnimationEventSystem::Instance(); }
    void Raise(const std::string& name, int32_t value) {
        EventsManager::Instance().EventTrigger<int32_t>(name, value);
    }
    using Played = std::vector<std::string>;

    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
};

TEST_F(Registry, ABeatEventPlaysWhatIsRegisteredUnderItOnceInOrder) {
    ProbeAnim* a = Anim("A");
    ProbeAnim* b = Anim("B");
    Events().RegisterAnimation(4, a);
    Events().RegisterAnimation(4, a);
    Events().RegisterAnimation(4, b);
    EXPECT_EQ(Events().RegisteredUnder(4).size(), 2u);
    Raise("Beat_Event_4", 4);
    EXPECT_EQ(g_played, (Played{"A", "B"}));
    Raise("Beat_Event_5", 5);
    // Differs from the registered name by a trailing space: names are matched exactly.
    Raise("Beat_Event_4 ", 4);
    EXPECT_EQ(g_played, (Played{"A", "B"}));
}

// Both raises carry -3, so the name alone decides: without the minus sign the event reaches
// nobody.
TEST_F(Registry, NegativeBeatsHaveTheirOwnName) {
    Events().RegisterAnimation(-3, Anim("A"));
    Raise("Beat_Event_3", -3);
    EXPECT_TRUE(g_played.empty());
    Raise("Beat_Event_-3", -3);
    EXPECT_EQ(g_played, (Played{"A"}));
}

// The name decides whether the registry hears the event, the value which list it plays. Under the
// name for 4, the value 5 plays Five and leaves Four out.
TEST_F(Registry, TheArgumentPicksTheListNotTheName) {
    Events().RegisterAnimation(4, Anim("Four"));
    Events().RegisterAnimation(5, Anim("Five"));
    Raise("Beat_Event_4", 5);
    EXPECT_EQ(g_played, (Played{"Five"}));
}

TEST_F(Registry, TheBeatStaysOnTheBusOnceWhileAnythingIsRegistered) {
    ProbeAnim* a = Anim("A");
    ProbeAnim* b = Anim("B");
    Events().RegisterAnimation(4, a);
    Events().RegisterAnimation(4, b);
    Events().UnregisterAnimation(4, a);
    Raise("Beat_Event_4", 4);
    EXPECT_EQ(g_played, (Played{"B"}));
    Events().UnregisterAnimation(4, b);
    EXPECT_TRUE(Events().RegisteredUnder(4).empty());
    // The empty list alone would keep this raise silent. Whether the registry really left the bus
    // shows after the next registration, where a listener left behind would play the animation a
    // second time.
    Raise("Beat_Event_4", 4);
    EXPECT_EQ(g_played, (Played{"B"}));
    // Registered anew, the beat is on the bus once again: one play per raise, not two.
    Events().RegisterAnimation(4, a);
    Raise("Beat_Event_4", 4);
    EXPECT_EQ(g_played, (Played{"B", "A"}));
    // Unregistering what is not there changes nothing.
    Events().UnregisterAnimation(4, b);
    Events().UnregisterAnimation(9, a);
    Raise("Beat_Event_4", 4);
    EXPECT_EQ(g_played, (Played{"B", "A", "A"}));
}

TEST_F(Registry, DestroyedAnimationsAreSkippedAndAbsentOnesIgnored) {
    ProbeAnim* a = Anim("A");
    ProbeAnim* b = Anim("B");
    Events().RegisterAnimation(4, a);
    Events().RegisterAnimation(4, b);
    Events().RegisterAnimation(4, nullptr);
    DestroyImmediate(a->gameObject());
    Events().RegisterAnimation(7, a);  // destroyed: ignored
    EXPECT_TRUE(Events().RegisteredUnder(7).empty());
    Raise("Beat_Event_4", 4);
    EXPECT_EQ(g_played, (Played{"B"}));
    // The two are the destroyed A and the living B; the null was not added.
    EXPECT_EQ(Events().RegisteredUnder(4).size(), 2u);  // the dead entry stays
}

// The walk goes by index over the live list. Index 0 plays A, which leaves [B, C]; index 1 is then
// C, and index 2 is past the shortened end. B stays registered but misses this raise.
TEST_F(Registry, AnAnimationLeavingWhileItPlaysShortensTheWalk) {
    ProbeAnim* a = Anim("A");
    a->leave = true;
    a->leaveBeat = 4;
    for (ProbeAnim* p : {a, Anim("B"), Anim("C")})
        Events().RegisterAnimation(4, p);
    Raise("Beat_Event_4", 4);
    // A left the list while playing, so B moved to the index already walked.
    EXPECT_EQ(g_played, (Played{"A", "C"}));
}

TEST_F(Registry, WhenTheRegistryGoesItsBeatsGoOffTheBus) {
    Events().RegisterAnimation(4, Anim("A"));
    Handle<AnimationEventSystem> registry(&Events());
    // Destroy takes effect with the next step, unlike DestroyImmediate, hence the step before the
    // handle is checked.
    Destroy(registry->gameObject());
    w.Step();
    ASSERT_FALSE(registry);
    Raise("Beat_Event_4", 4);
    EXPECT_TRUE(g_played.empty());
}

// The swell, on frames of 1/16 s so that elapsed times add up exactly.
struct Swell : ::testing::Test {
    Swell() {
        w.host().SetFrameStep(0.0625);
        go = w->CreateGameObject("Star");
        anim = go->AddComponent<ScaleDTAnim>();
        w.Step();
    }
    float Scale() const { return go->transform()->localScale().x; }
    // Sine ease-out, written again here as the expected curve: halfway it is already sin(45°) =
    // 0.707, and the clamp holds it at 1 past the end. d must be above 0.
    static float Ease(float t, float d) { return std::sin(std::clamp(t / d, 0.0f, 1.0f) * 3.1415927f / 2); }

    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
    GameObject* go = nullptr;
    ScaleDTAnim* anim = nullptr;
};

TEST_F(Swell, ItRestsAtFromScaleFromItsCreation) {
    EXPECT_EQ(go->transform()->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(anim->toScale, (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(anim->duration, 0.3f);
}

TEST_F(Swell, OnePlayGoesOutAndBackOnceStepByStep) {
    anim->duration = 0.25f;  // four frames each way
    anim->Play();
    // The first step runs inside Play and already counts this frame's time.
    std::vector<float> seen{Scale()};
    for (int i = 0; i < 9; ++i) {
        w.Step();
        seen.push_back(Scale());
    }
    const float d = 0.25f;
    // For the first step, 0.0625 / 0.25 is a quarter and sin(22.5°) = 0.383, which gives 0.883.
    // The way back is not the mirror image: it eases out anew from the peak, fast at first, so its
    // first step is 1.5 - 0.383 = 1.117.
    const std::vector<float> want{0.5f + Ease(0.0625f, d),
                                  0.5f + Ease(0.125f, d),
                                  0.5f + Ease(0.1875f, d),
                                  1.5f,
                                  1.5f - Ease(0.0625f, d),
                                  1.5f - Ease(0.125f, d),
                                  1.5f - Ease(0.1875f, d),
                                  0.5f,
                                  0.5f,
                                  0.5f};
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(seen[i], want[i], 1e-5f) << "step " << i;
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(Swell, WithTheDefaultsItPeaksAfter0_3SecondsAndRestsAfter0_6) {
    w.host().SetFrameStep(0.1);
    // Play counts the current frame's time, so one frame of the new length has to begin first;
    // otherwise the first step would add 0.0625.
    w.Step();
    anim->Play();
    w.Step(2);  // 0.3 s counted with the first step's
    EXPECT_NEAR(Scale(), 1.5f, 1e-3f);
    w.Step(3);
    EXPECT_NEAR(Scale(), 0.5f, 1e-3f);
    // 0.1 is not exact in binary, so the sums may fall a hair short of 0.3 and 0.6. Two spare
    // frames let the swell finish, after which it rests at exactly 0.5.
    w.Step(2);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(Swell, ANewPlayStartsOverAndStopHolds) {
    anim->duration = 0.25f;
    anim->Play();
    w.Step(2);
    EXPECT_NEAR(Scale(), 0.5f + Ease(0.1875f, 0.25f), 1e-5f);
    anim->Play();
    EXPECT_NEAR(Scale(), 0.5f + Ease(0.0625f, 0.25f), 1e-5f);  // back near the rest scale at once
    EXPECT_EQ(w->routines().Count(), 1u);
    w.Step(3);
    EXPECT_NEAR(Scale(), 1.5f, 1e-5f);  // a full swell follows
    w.Step();
    // One frame into the way back, at about 1.117. Stop leaves the scale there and does not return
    // it to rest.
    anim->Stop();
    const float held = Scale();
    w.Step(5);
    EXPECT_EQ(Scale(), held);
}

TEST_F(Swell, WithoutDurationAPlayJustRests) {
    // Moved off the rest scale first, so the 0.5 below has to come from Play. With no duration it
    // is set within the call and no routine remains.
    go->transform()->SetLocalScale({2, 2, 2});
    anim->duration = 0;
    anim->Play();
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(Swell, ABeatEventOrAClipEventPlaysIt) {
    AnimationEventSystem::Instance()->RegisterAnimation(12, anim);
    EventsManager::Instance().EventTrigger<int32_t>("Beat_Event_12", 12);
    EXPECT_GT(Scale(), 0.5f);
    // The title screen's beat clip calls "Play" at the start of each round.
    GameObject* star = w->CreateGameObject("Pulse");
    auto* pulse = star->AddComponent<ScaleDTAnim>();
    pulse->fromScale = {1, 1, 1};
    pulse->toScale = {2, 2, 2};
    auto* player = star->AddComponent<engine::AnimationPlayer>();
    player->clip = Resources::Load<engine::AnimationClip>("Anims/TitleBeat");
    ASSERT_NE(player->clip, nullptr) << ::testing::PrintToString(w.Errors());
    player->loop = true;
    int swells = 0;
    float last = 1;
    for (int i = 0; i < 64; ++i) {  // four seconds: five or six beats of 0.75 s
        w.Step();
        const float now = star->transform()->localScale().x;
        // Counts departures from the rest scale, which works because a swell ends at exactly 1.
        // The default 2 * 0.3 = 0.6 s fits into a beat of 0.75 s, so there are frames at rest
        // between two swells.
        if (last == 1.0f && now > 1.0f) ++swells;
        last = now;
    }
    EXPECT_GE(swells, 5);
    EXPECT_LE(swells, 6);
    EXPECT_TRUE(w.Errors().empty());
}

}  // namespace
}  // namespace game::test
