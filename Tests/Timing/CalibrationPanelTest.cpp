// The calibration screen over the title screen: taps on its metronome become the suggested
// offset, which Accept saves and Cancel drops; the title below takes none of the taps.
#include <gtest/gtest.h>

#include "Engine/audio/PcmBuffer.h"
#include "Engine/persist/PlayerPrefs.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/Screens/ScreenWorld.h"
#include "Timing/TimingSession.h"
#include "UI/CalibrationPanel.h"

namespace game::test {
namespace {

struct CalibrationScreen : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(s.w->LoadSceneNow("Tamsine"));
        s.w.Step();
        panel = CalibrationPanel::Open();
        ASSERT_NE(panel, nullptr);
        s.w.Step();  // the panel's first frame: its metronome starts
        start = s.w.host().now() - panel->TrackTime();
    }
    // A tap `late` seconds after each of the first `taps` clicks (the first two far off).
    void TapAlong(double late, int taps = 20) {
        GameObject* pad = GameObject::Find("TapPad");
        ASSERT_NE(pad, nullptr);
        s.w->Get<engine::UIService>().Rebuild();
        const Vector2 at = *engine::UIService::ScreenCenterOf(*pad);
        for (int i = 0; i < taps; ++i) {
            const double t = start + panel->session().ClickTime(i) + late + (i < 2 ? 0.2 : 0.0);
            s.w.host().ScheduleFinger(t, 1, true, at);
            s.w.host().ScheduleFinger(t + 0.05, 1, false, at);
        }
        s.w.StepSeconds(panel->session().ClickTime(taps) + 0.5);
    }

    testing_support::PersistentFolder folder;
    ScreenWorld s{true};
    CalibrationPanel* panel = nullptr;
    double start = 0;
};

TEST_F(CalibrationScreen, TwentyTapsGiveTheSuggestionAndAcceptSavesIt) {
    TapAlong(0.025);
    EXPECT_TRUE(panel->session().done());
    EXPECT_EQ(panel->session().SuggestedOffsetMs(), 25);
    EXPECT_EQ(s.w.CountLog("Calibration: suggested offset +25 ms"), 1);
    EXPECT_TRUE(s.loads.empty()) << "the title button below took no tap";
    s.TapNamed("AcceptBtn");
    s.w.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("audioOffsetMs"), 25);
    EXPECT_EQ(s.w->Get<TimingSession>().offsetMs(), 25);
    EXPECT_TRUE(FindObjectsOfType<CalibrationPanel>().empty());
}

TEST_F(CalibrationScreen, CancelLeavesTheOffsetAndAcceptWaitsForTheTaps) {
    TapAlong(-0.040, 10);
    EXPECT_FALSE(panel->session().done());
    s.TapNamed("AcceptBtn");  // not yet: nothing to accept
    s.w.Step();
    ASSERT_FALSE(FindObjectsOfType<CalibrationPanel>().empty());
    s.TapNamed("CancelBtn");
    s.w.Step();
    EXPECT_TRUE(FindObjectsOfType<CalibrationPanel>().empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("audioOffsetMs"));
    EXPECT_EQ(s.w->Get<TimingSession>().offsetMs(), 0);
}

TEST_F(CalibrationScreen, TheMetronomeClicksOnItsBeats) {
    // The click track's ticks start on the beats: 100 bpm from 1.0 s.
    auto clip = CalibrationPanel::MakeClickTrack(48000);
    ASSERT_TRUE(clip);
    const auto& pcm = clip->pcm()->samples;
    auto loud = [&](double t) { return std::abs(pcm[static_cast<size_t>(t * 48000) + 24]) > 0.05f; };
    EXPECT_TRUE(loud(1.0));
    EXPECT_TRUE(loud(1.6));
    EXPECT_TRUE(loud(1.0 + 0.6 * 19));
    EXPECT_FALSE(loud(1.3));
    EXPECT_FALSE(loud(0.5));
}

}  // namespace
}  // namespace game::test
