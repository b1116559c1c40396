// Settings that act on the game itself: the volumes reach the sounds at boot and at once, reduced
// motion stills the shake, the hurt flash and the flower rain (all there by default), and the
// settings screen leads to the offset calibration, whose result it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/audio/VirtualAudioDevice.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/UIService.h"
#include "Game/FlowerFall.h"
#include "Game/PlayerControllor.h"
#include "Library/RegisterLibrary.h"
#include "Library/SettingsStore.h"
#include "Path/Obstacle.h"
#include "ProjectBase/DataManager/PPDataManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/Screens/ScreenWorld.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"
#include "UI/CalibrationPanel.h"
#include "UI/SettingsPanel.h"

namespace game::test {
namespace {

// Root mean square of the samples: the squares are summed in double, averaged, then rooted, so
// {0.5, -0.5} gives 0.5. An empty capture gives 0 instead of dividing by zero, and so reads the
// same as silence.
double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The music silent, the effects at half volume, both saved before the game boots.
TEST(AppliedSettings, TheEffectsVolumeReachesTheHitSoundAtBootAndAtOnce) {
    // Declared before the world, so the folder is there when the world boots and is destroyed
    // after it.
    testing_support::PersistentFolder data;
    ScreenWorld s{true};
    auto& w = s.w;
    GameSettings stored;
    stored.musicVolume = 0;
    stored.effectsVolume = 0.5f;
    stored.savedVersion = 1;
    // The save has to come before AddLibraryServices and the scene load; later, it would no longer
    // test what is applied at boot.
    PPDataManager::Instance().SaveData(stored, SettingsStore::kKeyName);
    AddLibraryServices(w.world(), std::nullopt);
    ASSERT_TRUE(w->LoadSceneNow("Game"));
    w.Step(2);
    auto* device = w->Get<engine::AudioSystem>().virtualDevice();
    ASSERT_NE(device, nullptr);
    // What a hit press sounds like over the next 0.2 s.
    auto hitSound = [&] {
        // Clearing first keeps earlier samples out of the average. Both calls record the same
        // stretch, the key's frame plus 0.2 s, so their results can be divided.
        device->ClearCapture();
        device->SetCapture(true);
        s.PressKey("space");
        w.StepSeconds(0.2);
        device->SetCapture(false);
        return Rms(device->captured());
    };
    // Before the first press, the silent song: nothing is heard.
    device->ClearCapture();
    device->SetCapture(true);
    w.StepSeconds(0.1);
    EXPECT_EQ(Rms(device->captured()), 0.0) << "the music volume 0 applied at boot";
    const double half = hitSound();
    // A silent capture stops the test here, since the ratio below means nothing without a sound.
    ASSERT_GT(half, 0.0);
    // Changing a copy of the current settings leaves the music silent, so the second capture also
    // holds the hit alone.
    GameSettings full = w->Get<SettingsStore>().current();
    full.effectsVolume = 1;
    w->Get<SettingsStore>().Set(full);
    const double whole = hitSound();
    // RMS grows in step with the gain: half the volume quarters the squares, and the root of a
    // quarter is a half.
    EXPECT_NEAR(half / whole, 0.5, 0.02);
}

// Reduced motion off (the default) and on, in the same small worlds.
struct Motion : ::testing::TestWithParam<bool> {
    // Runs before each test body, so the setting is stored before the objects under test exist.
    void SetUp() override {
        GameSettings settings;
        settings.reducedMotion = GetParam();
        w->Get<SettingsStore>().Set(settings);
    }
    bool reduced() const { return GetParam(); }

    // The order matters: the folder outlives the world, and the reference w can only bind to s.w
    // once s is built.
    testing_support::PersistentFolder data;
    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
};

TEST_P(Motion, ObstaclesShakeUnlessReduced) {
    GameObject* bug = w->CreateGameObject("Bug");
    bug->AddComponent<SpriteRenderer>();
    bug->AddComponent<Obstacle>();
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        w.Step();
        float z = bug->transform()->localEulerAngles().z;
        // Angles past 180 are turns the other way: 357 becomes -3 and counts as 3. Without this,
        // the slightest backward tilt would read as nearly 360 and pass the check for more than 3
        // degrees.
        most = std::max(most, std::abs(z > 180 ? z - 360 : z));
    }
    if (reduced())
        EXPECT_EQ(most, 0.0f);
    else
        EXPECT_GT(most, 3.0f);
}

TEST_P(Motion, TheHurtFlashFlashesUnlessReducedAndTheMissMarkerComesEitherWay) {
    GameObject* player = w->CreateGameObject("Player");
    auto* sprite = player->AddComponent<SpriteRenderer>();
    auto* feedback = player->AddComponent<PlayerControllor>();
    // The components get their first frame before the count, so anything made in it is not taken
    // for the marker.
    w.Step();
    auto objects = [&] {
        size_t n = 0;
        w->ForEachObject(true, [&](GameObject*) { ++n; });
        return n;
    };
    const size_t objectsBefore = objects();
    feedback->PlayHurtFlash();
    // No frame runs between the two counts, so the extra object comes from the PlayHurtFlash call
    // itself.
    EXPECT_GT(objects(), objectsBefore) << "the miss marker";
    // Starts at full alpha and keeps the lowest value seen in 30 frames, so it stays exactly 1 if
    // the sprite never fades.
    float least = 1;
    for (int i = 0; i < 30; ++i) {
        w.Step();
        least = std::min(least, sprite->color().a);
    }
    if (reduced())
        EXPECT_EQ(least, 1.0f);
    else
        EXPECT_LT(least, 0.5f);
    EXPECT_EQ(sprite->color().a, 1.0f);  // at rest afterwards either way
}

TEST_P(Motion, TheWinPanelRainsFlowersUnlessReduced) {
    GameObject* canvas = w->CreateGameObject<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* hud = Resources::Load<GameObject>("UI/GameC");
    ASSERT_NE(hud, nullptr);
    // Only the win panel is copied out of the HUD prefab, under this test's own canvas, so the
    // rest of the HUD plays no part.
    GameObject* panel =
        Instantiate(hud->transform()->Find("WinPanel")->gameObject(), canvas->transform(), false);
    panel->SetActive(true);
    w.StepSeconds(3);
    // Counts the flowers present after 3 s, not all that were ever made.
    const size_t flowers = w->FindObjectsOfType<FlowerFall>().size();
    if (reduced())
        EXPECT_EQ(flowers, 0u);
    else
        EXPECT_GE(flowers, 2u);
}

// Runs every Motion test twice, with names ending in Off (false) and On (true).
INSTANTIATE_TEST_SUITE_P(ReducedMotion, Motion, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

TEST(AppliedSettings, TheSettingsScreenOpensTheCalibrationAndShowsTheOffsetItGives) {
    testing_support::PersistentFolder data;
    ScreenWorld s{true};
    auto& w = s.w;
    AddLibraryServices(w.world(), std::nullopt);
    ASSERT_TRUE(w->LoadSceneNow("Tamsine"));
    w.Step();
    s.TapNamed("SettingsBtn");
    w.Step();
    ASSERT_NE(UIManager::Instance().GetPanel<SettingsPanel>("SettingsPanel"), nullptr);
    auto offsetShown = [] {
        for (Text* t : FindObjectsOfType<Text>())
            if (t->gameObject()->name == "Value" && t->text.find(" ms") != std::string::npos) return t->text;
        return std::string("<none>");
    };
    EXPECT_EQ(offsetShown(), "0 ms");

    s.TapNamed("CalibrateOffsetBtn");
    w.Step();
    ASSERT_EQ(FindObjectsOfType<CalibrationPanel>().size(), 1u);
    // Escape leaves the calibration, not the settings below it.
    s.PressKey("escape");
    w.Step();
    EXPECT_TRUE(FindObjectsOfType<CalibrationPanel>().empty());
    ASSERT_NE(UIManager::Instance().GetPanel<SettingsPanel>("SettingsPanel"), nullptr);

    s.TapNamed("CalibrateOffsetBtn");
    w.Step();  // the panel's first frame: its metronome starts
    std::vector<CalibrationPanel*> open = FindObjectsOfType<CalibrationPanel>();
    ASSERT_EQ(open.size(), 1u);
    CalibrationPanel* panel = open[0];

    // Twenty taps 30 ms after the clicks.
    GameObject* pad = GameObject::Find("TapPad");
    ASSERT_NE(pad, nullptr);
    w->Get<engine::UIService>().Rebuild();
    const Vector2 at = *engine::UIService::ScreenCenterOf(*pad);
    // The host time at which the track stood at zero: at host time 5.2 with 0.2 s played, 5.0.
    // Adding a click's track time to it gives the host time to schedule a finger at.
    const double start = w.host().now() - panel->TrackTime();
    for (int i = 0; i < CalibrationSession::kTaps; ++i) {
        const double t = start + panel->session().ClickTime(i) + 0.030;
        // All touches are queued up front, each lifted after 0.05 s, and are played by the
        // StepSeconds call below.
        w.host().ScheduleFinger(t, 1, true, at);
        w.host().ScheduleFinger(t + 0.05, 1, false, at);
    }
    // Clicks are numbered from 0, so ClickTime(kTaps) is the one after the last tapped click; the
    // extra half second leaves room for the last release.
    w.StepSeconds(panel->session().ClickTime(CalibrationSession::kTaps) + 0.5);
    ASSERT_EQ(panel->session().SuggestedOffsetMs(), 30);
    s.TapNamed("AcceptBtn");
    w.Step(2);
    EXPECT_TRUE(FindObjectsOfType<CalibrationPanel>().empty());
    // The accepted offset must arrive in three places: the saved value, the running session and
    // the settings screen still open below.
    EXPECT_EQ(LoadAudioOffsetMs(), 30);
    EXPECT_EQ(w->Get<TimingSession>().offsetMs(), 30);
    EXPECT_EQ(offsetShown(), "30 ms");
    // The settings' own step goes on from there and reaches the run's session too.
    auto* settings = UIManager::Instance().GetPanel<SettingsPanel>("SettingsPanel");
    ASSERT_NE(settings, nullptr);
    // One step adds 5 ms to the calibrated 30, so stepping starts from the accepted value and not
    // from the 0 shown when the screen opened.
    settings->Step(SettingsPanel::Item::Offset, 1);
    EXPECT_EQ(offsetShown(), "35 ms");
    EXPECT_EQ(w->Get<TimingSession>().offsetMs(), 35);
    settings->Step(SettingsPanel::Item::Judge, 1);
    EXPECT_EQ(w->Get<TimingSession>().mode(), JudgeMode::Precise);
}

}  // namespace
}  // namespace game::test
