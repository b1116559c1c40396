/*
 * Checks MusicManager through the scene objects it leaves behind: effect sources sit on a game
 * object named "soundObject", the music on one named "BGM". A test makes a request, steps the
 * frames by hand so that the clip load can answer, and then looks at the sources; a source that
 * has finished is recycled in a later frame. Effects depend on soundEnabled, so a test that wants
 * one to play sets the flag first. Sources that a test expects to disappear are held as Handles,
 * which turn false once their object is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/assets/ResourceStore.h"
#include "ProjectBase/Music/MusicManager.h"
#include "ProjectBase/ResManager/ResManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

using engine::test::TestWorld;

// Runs a call once, inside a frame's Update.
class OnceInUpdate : public Component {
public:
    std::function<void()> call;
    void Update() override {
        // The function is moved out of the member before it runs, so call is already empty during
        // the run and the next Update finds nothing to do.
        if (auto f = std::exchange(call, nullptr)) f();
    }
};

// The world is declared before mm and built first, so it exists by the time the constructor body
// asks for the manager's instance.
struct SoundFixture : ::testing::Test {
    TestWorld w;
    MusicManager* mm = nullptr;

    SoundFixture() {
        w->Get<ResourceStore>().SetRoot(TAMSINE_ASSETS_DIR);
        w->SetBuildList({"First", "Second"});
        // Reporting success without creating anything lets First and Second load with no scene
        // files and no objects of their own.
        w->SetSceneLoader([](World&, const std::string&) { return true; });
        mm = &MusicManager::Instance();
    }
    // Tests compare a source's clip with this result by identity, so they count on a repeated load
    // of one path giving the same clip object.
    static std::shared_ptr<AudioClip> Clip(const std::string& path) {
        return ResManager::Instance().Load<AudioClip>(path);
    }
    static GameObject* Holder() { return GameObject::Find("soundObject"); }
    static std::vector<AudioSource*> Sources() {
        // Before the first sound there is no holder, and the answer is an empty list, so this can
        // be called at any point of a test.
        GameObject* h = Holder();
        return h ? h->GetComponents<AudioSource>() : std::vector<AudioSource*>{};
    }
    // The resource path of the clip that the newest effect source plays, after the load's frames.
    std::string Played(const std::function<void()>& call) {
        // Kept as handles because a source noted here may be recycled during the steps below, and
        // a raw pointer to it would then dangle.
        std::vector<Handle<AudioSource>> before;
        for (AudioSource* s : Sources())
            before.emplace_back(s);
        call();
        w.Step(2);
        std::vector<AudioSource*> made;
        for (AudioSource* s : Sources())
            if (std::find(before.begin(), before.end(), Handle<AudioSource>(s)) == before.end())
                made.push_back(s);
        // Any count but one is returned as text such as "(0 new sources)", so the caller's
        // EXPECT_EQ prints what happened and made[0] is never read from an empty list.
        if (made.size() != 1) {
            std::string note = "(";
            note += std::to_string(made.size());
            note += " new sources)";
            return note;
        }
        if (!made[0]->clip) return "(no clip)";
        // The name is found by loading each candidate and comparing clips. An effect missing from
        // this list comes back as "(unknown clip)", so a new effect has to be added here too.
        for (const char* p :
             {"move_1",    "move_2",    "collect_1",  "collect_2", "collect_3",          "collect_4",
              "collect_5", "collect_6", "collect_7",  "collect_8", "collect_9",          "collect_10",
              "deal",      "hint",      "magic",      "undo",      "auto_complete_show", "dlg_close",
              "dlg_open",  "win",       "crown_show", "error"})
            if (made[0]->clip == Clip(std::string("sounds/") + p)) return p;
        return "(unknown clip)";
    }
    using Strings = std::vector<std::string>;
};

// Leaves soundEnabled off, as a new manager has it. The holder is made before that flag matters,
// but no load starts and the callback is not run.
TEST_F(SoundFixture, DisabledEffectsOnlyMakeTheHolder) {
    EXPECT_EQ(Holder(), nullptr);
    bool called = false;
    mm->PlaySound("sounds/deal", false, [&](AudioSource*) { called = true; });
    ASSERT_NE(Holder(), nullptr);
    EXPECT_EQ(w->Get<ResourceStore>().pendingLoads(), 0u);  // nothing asked of the loader
    w.Step(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Sources().empty());
}

TEST_F(SoundFixture, MoveAlternatesAndCollectClimbsToTenWhetherOrNotItPlays) {
    mm->MoveSound();  // disabled: the index still advances
    mm->soundEnabled = true;
    Strings moves;
    for (int i = 0; i < 3; ++i)
        moves.push_back(Played([&] { mm->MoveSound(); }));
    // The silent call used up move_1, so the first one heard is move_2 and the three audible calls
    // give 2, 1, 2.
    EXPECT_EQ(moves, (Strings{"move_2", "move_1", "move_2"}));

    Strings collects;
    // Twelve calls go two past the last clip: the eleventh and twelfth stay at collect_10 and do
    // not wrap round to collect_1.
    for (int i = 0; i < 12; ++i)
        collects.push_back(Played([&] { mm->CollectSound(); }));
    EXPECT_EQ(collects,
              (Strings{"collect_1", "collect_2", "collect_3", "collect_4", "collect_5", "collect_6",
                       "collect_7", "collect_8", "collect_9", "collect_10", "collect_10", "collect_10"}));
    mm->ResetCollectIdx();
    EXPECT_EQ(Played([&] { mm->CollectSound(); }), "collect_1");
}

TEST_F(SoundFixture, NamedEffectsPlayTheirClips) {
    mm->soundEnabled = true;
    struct Case {
        std::function<void()> call;
        const char* clip;
    };
    // For PanelSound the second argument matters when the first is true: (true, false) opens with
    // dlg_open and (true, true) with win, while both forms with false give dlg_close.
    std::vector<Case> cases = {
        {[&] { mm->DealSound(); }, "deal"},
        {[&] { mm->HintSound(); }, "hint"},
        {[&] { mm->MagicSound(); }, "magic"},
        {[&] { mm->UndoSound(); }, "undo"},
        {[&] { mm->AutoCompleteShowSound(); }, "auto_complete_show"},
        {[&] { mm->PanelSound(false, false); }, "dlg_close"},
        {[&] { mm->PanelSound(false, true); }, "dlg_close"},
        {[&] { mm->PanelSound(true, false); }, "dlg_open"},
        {[&] { mm->PanelSound(true, true); }, "win"},
        {[&] { mm->CrowSound(); }, "crown_show"},
        {[&] { mm->ErroSound(); }, "error"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Earlier effects may still be playing when the next case runs, which is why Played looks
        // for the one source that was not there before.
        EXPECT_EQ(Played(cases[i].call), cases[i].clip) << i;
        EXPECT_FALSE(Sources().back()->loop) << i;
        EXPECT_TRUE(Sources().back()->isPlaying()) << i;
    }
}

TEST_F(SoundFixture, AutoCompleteLoopsUntilStoppedAndStopBeforeItDoesNothing) {
    mm->soundEnabled = true;
    mm->AutoCompleteSoundStop();  // nothing started yet
    EXPECT_EQ(Played([&] { mm->AutoCompleteSound(); }), "auto_complete_show");
    Handle<AudioSource> loop(Sources().back());
    EXPECT_TRUE(loop->loop);
    w.StepSeconds(3);  // well past the clip's 1.025 s
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->isPlaying());
    mm->AutoCompleteSoundStop();
    EXPECT_FALSE(loop->isPlaying());  // at once
    // Stopping silences the source at once but leaves the component in place; the recycling in the
    // next frame destroys it and so empties the handle.
    w.Step();
    EXPECT_FALSE(loop);
}

TEST_F(SoundFixture, StopSoundIgnoresForeignSourcesAndLetsALoopFinishItsPass) {
    mm->soundEnabled = true;
    // Made by the test on its own object, so the manager did not create it. Neither form of
    // StopSound may change its loop flag or its playback.
    auto* foreign = w->CreateGameObject("Other")->AddComponent<AudioSource>();
    foreign->clip = Clip("sounds/deal");
    foreign->loop = true;
    foreign->Play();
    mm->StopSound(foreign, true);
    mm->StopSound(foreign, false);
    mm->StopSound(nullptr, true);
    EXPECT_TRUE(foreign->loop);
    EXPECT_TRUE(foreign->isPlaying());

    AudioSource* looped = nullptr;
    mm->PlaySound("sounds/deal", true, [&](AudioSource* s) { looped = s; });
    w.Step(2);
    ASSERT_NE(looped, nullptr);
    Handle<AudioSource> h(looped);
    // Half a second is about three and a half passes, so a source that did not loop would be gone
    // by now.
    w.StepSeconds(0.5);  // a few passes of the 0.14 s clip
    ASSERT_TRUE(h);
    // With false the loop flag is cleared and nothing else, so the source ends like a one-shot
    // effect and is then recycled.
    mm->StopSound(looped, false);
    EXPECT_FALSE(looped->loop);
    EXPECT_TRUE(looped->isPlaying());  // the current pass goes on
    int frames = 0;
    // The limit of 60 frames turns a source that never ends into a failed check instead of a
    // hanging test.
    while (h && frames < 60) {
        w.Step();
        ++frames;
    }
    EXPECT_FALSE(h);
    EXPECT_LE(frames, 11);  // at most the rest of one 0.14 s pass, and the frame the recycling takes
}

TEST_F(SoundFixture, FinishedNeighboursGoInTheSameFrameAndPlayingOnesKeepTheirOrder) {
    mm->soundEnabled = true;
    std::vector<AudioSource*> made;
    auto keep = [&](AudioSource* s) { made.push_back(s); };
    mm->PlaySound("sounds/magic", false, keep);
    mm->PlaySound("sounds/deal", false, keep);
    mm->PlaySound("sounds/undo", false, keep);
    mm->PlaySound("sounds/win", false, keep);
    w.Step(2);
    ASSERT_EQ(made.size(), 4u);
    // The callbacks arrive in the order of the requests, so h[0] is magic, h[1] deal, h[2] undo
    // and h[3] win: two short clips between two longer ones.
    std::vector<Handle<AudioSource>> h(made.begin(), made.end());
    // deal (0.14 s) and undo (0.26 s) sit next to each other; both are gone once undo has ended.
    w.StepSeconds(0.2);
    EXPECT_FALSE(h[1]);
    EXPECT_TRUE(h[2]);
    while (h[2])
        w.Step();
    EXPECT_TRUE(h[0] && h[3]);
    // The new volume reaching both survivors shows that the manager still tracks them after the
    // entries between them were removed.
    mm->ChangeSoundVolume(0.25f);
    EXPECT_EQ(h[0]->volume(), 0.25f);
    EXPECT_EQ(h[3]->volume(), 0.25f);
    EXPECT_EQ(Sources().size(), 2u);
}

TEST_F(SoundFixture, AllFinishedSourcesOfOneFrameGoTogether) {
    mm->soundEnabled = true;
    std::vector<Handle<AudioSource>> h;
    for (int i = 0; i < 3; ++i)
        mm->PlaySound("sounds/deal", false, [&](AudioSource* s) { h.emplace_back(s); });
    w.Step(2);
    ASSERT_EQ(h.size(), 3u);
    // The three equal clips start in one frame and end in one frame. Waiting for the first alone,
    // with no further step, shows that a single recycling pass removes all three.
    while (h[0])
        w.Step();
    EXPECT_FALSE(h[1]);
    EXPECT_FALSE(h[2]);
}

TEST_F(SoundFixture, APathWithoutClipGivesASilentSourceThatTheNextRecyclingRemoves) {
    mm->soundEnabled = true;
    AudioSource* got = nullptr;
    mm->PlaySound("sounds/none", false, [&](AudioSource* s) { got = s; });
    w.Step();  // the load's answer comes in the next frame, after the recycling of that frame
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->clip, nullptr);
    EXPECT_FALSE(got->isPlaying());
    Handle<AudioSource> h(got);
    // A source that never started counts as finished, so the next pass takes it away.
    w.Step();
    EXPECT_FALSE(h);
    EXPECT_TRUE(w.Errors().empty());
}

TEST_F(SoundFixture, BgmLoopsAtFullVolumeWhateverTheVolumeSetBefore) {
    mm->ChangeBGMVolume(0.3f);  // no BGM yet: only recorded
    EXPECT_EQ(GameObject::Find("BGM"), nullptr);
    // Both calls come before any music exists and must return without needing a source.
    mm->StopBGM();
    mm->PauseBGM();
    mm->PlayBGM("sounds/bgm");
    GameObject* bgmObject = GameObject::Find("BGM");
    ASSERT_NE(bgmObject, nullptr);
    auto* bgm = bgmObject->GetComponent<AudioSource>();
    ASSERT_NE(bgm, nullptr);
    // PlayBGM makes the object and its source at once, but there is nothing to play until the clip
    // has loaded.
    EXPECT_FALSE(bgm->isPlaying());
    w.Step(2);
    EXPECT_EQ(bgm->clip, Clip("sounds/bgm"));
    EXPECT_TRUE(bgm->loop);
    EXPECT_TRUE(bgm->isPlaying());
    // The 0.3 set earlier is not applied: a track starts at 1. The same happens below, where the
    // second PlayBGM lifts 0.3 back to 1.
    EXPECT_EQ(bgm->volume(), 1.0f);

    mm->ChangeBGMVolume(0.3f);
    EXPECT_EQ(bgm->volume(), 0.3f);
    mm->PlayBGM("sounds/win");
    w.Step(2);
    EXPECT_EQ(bgm->clip, Clip("sounds/win"));
    EXPECT_EQ(bgm->volume(), 1.0f);
    EXPECT_EQ(GameObject::Find("BGM"), bgmObject);  // the same source carries the new track

    mm->PauseBGM();
    EXPECT_FALSE(bgm->isPlaying());
    mm->StopBGM();
    EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(SoundFixture, SourcesAndHoldersThatDieWithTheSceneAreSkipped) {
    mm->soundEnabled = true;
    mm->PlayBGM("sounds/bgm");
    EXPECT_EQ(Played([&] { mm->MagicSound(); }), "magic");
    Handle<GameObject> oldHolder(Holder());
    SceneManager::LoadScene("Second");
    w.Step(3);  // the recycling meets the dead source
    EXPECT_FALSE(oldHolder);
    EXPECT_EQ(GameObject::Find("BGM"), nullptr);
    // The music and magic sources died with the first scene, so these calls must not touch them.
    // The 0.5 is still remembered and shows up on the hint source made later.
    mm->StopBGM();
    mm->ChangeSoundVolume(0.5f);
    mm->AutoCompleteSoundStop();

    // Asked for in the frame that ends with a scene load, arriving in the new scene: the sounds
    // play on new objects.
    w->CreateGameObject("Asker")->AddComponent<OnceInUpdate>()->call = [&] {
        mm->PlayBGM("sounds/bgm");
        mm->HintSound();
        SceneManager::LoadScene("First");
    };
    w.Step();
    // The objects made for the two requests belonged to the old scene and went with it at the end
    // of the frame, while the clips were still loading.
    EXPECT_EQ(GameObject::Find("BGM"), nullptr);
    EXPECT_EQ(Holder(), nullptr);
    w.Step(2);
    ASSERT_NE(GameObject::Find("BGM"), nullptr);
    EXPECT_TRUE(GameObject::Find("BGM")->GetComponent<AudioSource>()->isPlaying());
    ASSERT_EQ(Sources().size(), 1u);
    EXPECT_EQ(Sources()[0]->clip, Clip("sounds/hint"));
    EXPECT_EQ(Sources()[0]->volume(), 0.5f);
    EXPECT_TRUE(w.Errors().empty());
}

}  // namespace
}  // namespace game
