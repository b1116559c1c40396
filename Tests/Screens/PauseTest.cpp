// The pause panel's switches and buttons, and the keys that reach the HUD and the panel.
#include <gtest/gtest.h>

#include "Engine/audio/AudioListener.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/ui/Button.h"
#include "Game/PlayerControllor.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/Screens/ScreenWorld.h"
#include "UI/FailPanel.h"
#include "UI/GameC.h"
#include "UI/KeyboardButtons.h"
#include "UI/StopPanel.h"

namespace game::test {
namespace {

// Writes down the time scale and the audio pause as the components' Update sees them.
class SwitchProbe : public Component {
public:
    std::vector<std::pair<float, bool>> seen;
    // Adds one entry per Update, so the length of `seen` also counts the frames run since it was
    // last cleared.
    void Update() override { seen.emplace_back(Time::timeScale(), AudioListener::pause()); }
};

// Puts a player and the HUD in the world, with the probe beside them, and runs one frame so that
// the HUD is ready before a test presses anything. The player has to exist first, because the HUD
// looks for it in that frame.
struct Pause : ::testing::Test {
    Pause() {
        GameObject* player = w->CreateGameObject("Player");
        player->AddComponent<SpriteRenderer>();
        player->AddComponent<PlayerControllor>();
        UIManager::Instance().ShowPanel<GameC>("GameC", UIManager::UIM_layer::Bottom, nullptr, "UI/");
        probe = w->CreateGameObject("Probe")->AddComponent<SwitchProbe>();
        DontDestroyOnLoad(probe->gameObject());  // it watches across "ReturnMainBtn"'s scene change
        w.Step();
    }
    StopPanel* Panel() const { return UIManager::Instance().GetPanel<StopPanel>("StopPanel"); }
    // Presses the button component directly, so no frame runs between the press and the checks
    // that follow it.
    void Open() { GameObject::Find("StopBtn")->GetComponent<engine::Button>()->Press(); }
    // Needs an open panel, since Panel() is dereferenced unchecked; a missing button gives null.
    GameObject* PanelButton(const char* name) const {
        Transform* t = Panel()->transform()->Find(std::string("Panel/") + name);
        return t ? t->gameObject() : nullptr;
    }
    bool Paused() const { return Time::timeScale() == 0 && AudioListener::pause(); }
    // Not the opposite of Paused(): with a time scale of 0.5, or with only one of the two switches
    // set, both are false.
    bool Running() const { return Time::timeScale() == 1 && !AudioListener::pause(); }

    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
    SwitchProbe* probe = nullptr;
};

TEST_F(Pause, OpeningThePanelPausesAtOnce) {
    Open();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Paused());
    w.Step(10);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(Pause, EitherButtonResumesAtTheEndOfTheFrameItIsPressedIn) {
    // ReturnGameBtn goes first because it leaves the HUD in place, so Open() can find StopBtn
    // again for the second round.
    for (const char* name : {"ReturnGameBtn", "ReturnMainBtn"}) {
        SCOPED_TRACE(name);
        Open();
        w.Step();
        // A handle turns false once its object is destroyed, so it can still be tested after the
        // tap, when a raw pointer would dangle.
        Handle<StopPanel> panel(Panel());
        // Drops the entries of earlier frames, so what remains belongs to the tap alone.
        probe->seen.clear();
        s.Tap(PanelButton(name));
        // Inside the frame of the press the game was still paused; after it, it runs again.
        ASSERT_EQ(probe->seen.size(), 1u);
        // Scale 0 with audio paused: had the button resumed the game at the moment of the press,
        // this Update could already have seen 1 and false.
        EXPECT_EQ(probe->seen[0], std::make_pair(0.0f, true));
        EXPECT_FALSE(panel);
        EXPECT_EQ(Panel(), nullptr);
        EXPECT_TRUE(Running());
        // A time scale set while paused is not brought back: it is 1 exactly.
    }
}

TEST_F(Pause, ReturnMainLoadsTheFirstSceneWithTheGameRunningAgain) {
    std::vector<bool> runningAtLoad;
    // Samples the switches during the load itself; checking after the tap could not tell whether
    // the game resumed before the scene was loaded or only afterwards.
    s.onLoad = [&](const std::string&) { runningAtLoad.push_back(Running()); };
    // An unusual scale set before the pause shows that resuming sets 1 and does not restore the
    // earlier value.
    Time::SetTimeScale(0.5f);
    Open();
    w.Step();
    s.Tap(PanelButton("ReturnMainBtn"));
    EXPECT_EQ(s.loads, std::vector<std::string>{"Start"});
    EXPECT_EQ(runningAtLoad, std::vector<bool>{true});
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Pause, ReturnGameStaysInTheScene) {
    Open();
    w.Step();
    s.Tap(PanelButton("ReturnGameBtn"));
    EXPECT_TRUE(s.loads.empty());
    EXPECT_NE(UIManager::Instance().GetPanel<GameC>("GameC"), nullptr);
}

TEST_F(Pause, TheHudKeysPressItsButtons) {
    struct Case {
        const char* key;
        const char* log;
    };
    for (Case c : {Case{"space", "PlayTurnAttack"}, Case{"j", "PlayTurnAttack"}, Case{"k", "PlayDashStretch"},
                   Case{"left shift", "PlayDashStretch"}, Case{"right shift", "PlayDashStretch"}}) {
        // Several keys write the same line, so the log is emptied to count this key's press alone.
        w.ClearLogs();
        s.PressKey(c.key);
        w.Step();
        EXPECT_EQ(w.CountLog(c.log), 1) << c.key;
    }
    w.ClearLogs();
    s.PressKey("x");
    s.PressKey("return");
    // CountLog matches part of a line, so "Play" covers both the attack and the dash.
    EXPECT_EQ(w.CountLog("Play"), 0);
}

TEST_F(Pause, EscapeOrPTogglesThePauseAndNeverReopensItWhenClosing) {
    for (const char* key : {"escape", "p"}) {
        SCOPED_TRACE(key);
        s.PressKey(key);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_TRUE(Paused());
        w.Step();
        // The HUD's pause button lies under the panel: only the panel's binding of the key acts,
        // whichever of the two components runs first.
        auto* stop = GameObject::Find("StopBtn")->GetComponent<engine::Button>();
        EXPECT_FALSE(KeyboardButtons::ReachableByTap(*stop));
        EXPECT_TRUE(
            KeyboardButtons::ReachableByTap(*PanelButton("ReturnGameBtn")->GetComponent<engine::Button>()));
        // The same key now has to close the panel. If the HUD's StopBtn also answered this press,
        // a new panel would open at once and the next two checks would find it.
        s.PressKey(key);
        EXPECT_EQ(Panel(), nullptr);
        EXPECT_TRUE(FindObjectsOfType<StopPanel>().empty());
        EXPECT_TRUE(Running());
        // The button is checked as reachable again only after a further frame has run with the
        // panel gone.
        w.Step();
        EXPECT_TRUE(KeyboardButtons::ReachableByTap(*stop));
    }
}

TEST_F(Pause, KeysForTheHudDoNothingWhileThePanelCoversIt) {
    s.PressKey("escape");
    w.Step();
    // Cleared after the panel is open, so only the two blocked keys could add a line.
    w.ClearLogs();
    s.PressKey("space");
    s.PressKey("k");
    EXPECT_EQ(w.CountLog("Play"), 0);
    EXPECT_NE(Panel(), nullptr);
    s.PressKey("q");  // home
    // The panel's own key still works while it covers the HUD, and the single entry shows that the
    // start scene was loaded once.
    EXPECT_EQ(s.loads, std::vector<std::string>{"Start"});
}

TEST_F(Pause, OnTheFailPanelTheKeysLeaveInsteadOfPausing) {
    UIManager::Instance().ShowPanel<FailPanel>("FailPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
    w.Step();
    s.PressKey("escape");
    // The HUD and its StopBtn are still in the scene here, so a null panel shows that the key did
    // not get through to them.
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(s.loads, std::vector<std::string>{"Start"});
}

}  // namespace
}  // namespace game::test
