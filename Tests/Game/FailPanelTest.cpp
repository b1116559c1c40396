/*
 * Tests the fail panel's spinning return button and what pressing it does. The fixture shows the
 * panel through UIManager in a headless world, and the tests then step frames and read the
 * button's z angle. Scene loads end in a stub that records names.
 */
#include <gtest/gtest.h>

#include "Engine/ui/Button.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/Game/PlayField.h"
#include "UI/FailPanel.h"

namespace game::test {
namespace {

struct FailPanelFixture : ::testing::Test {
    FailPanelFixture() {
        // At 1/8 s a frame, a turn in 6 s moves the button 7.5 degrees per frame.
        w.host().SetFrameStep(0.125);
        RegisterGame(w.world());
        w->SetBuildList({"Start", "Tamsine", "Game"});
        // Reports success without loading anything, so a press can be judged by the recorded name
        // alone.
        w->SetSceneLoader([this](World&, const std::string& name) {
            loaded.push_back(name);
            return true;
        });
        UIManager::Instance().ShowPanel<FailPanel>("FailPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
        panel = UIManager::Instance().GetPanel<FailPanel>("FailPanel");
    }
    GameObject* Button() const { return panel ? panel->returnBtn.Get() : nullptr; }
    float Angle() const { return Button()->transform()->localEulerAngles().z; }

    TestWorld w{Booted{}};
    FailPanel* panel = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(FailPanelFixture, TheTemplateCarriesTheSpinningReturnButton) {
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Button()->name, "ReturnBtn");
    EXPECT_NE(Button()->GetComponent<engine::Button>(), nullptr);
    w.Step();  // the first-frame hook starts the spin; it moves from the next frame
    w.Step(8);
    EXPECT_NEAR(Angle(), 60.0f, 0.01f);  // one turn in 6 s
    w.Step(8 * 5);
    // 48 moving frames make 6 s, and the full 360 degrees read back as 0.
    EXPECT_NEAR(Angle(), 0.0f, 0.01f);  // a full turn, and on it goes
    w.Step(8 * 2);
    EXPECT_NEAR(Angle(), 120.0f, 0.01f);
}

TEST_F(FailPanelFixture, RestartingTheSpinKeepsOneSpinFromTheCurrentAngle) {
    // One frame starts the spin and four move it: 4 x 7.5 = 30 degrees.
    w.Step(1 + 4);
    EXPECT_NEAR(Angle(), 30.0f, 0.01f);
    panel->StartRotation();
    w.Step(4);
    // One spin, from where the old one stood to 360 in 6 s (330 degrees), not two added up.
    EXPECT_NEAR(Angle(), 30.0f + 330.0f / 12, 0.01f);
}

TEST_F(FailPanelFixture, TheSpinStandsStillAtTimeScaleZero) {
    w.Step(1 + 4);
    Time::SetTimeScale(0);
    // Two seconds of frames, which would add 120 degrees if the spin ignored the time scale.
    w.Step(16);
    EXPECT_NEAR(Angle(), 30.0f, 0.01f);
}

TEST_F(FailPanelFixture, ReturnBtnHidesThePanelAndLoadsTheFirstScene) {
    w.Step();
    // A handle can be tested after the panel is destroyed; the raw pointer could not.
    Handle<FailPanel> h(panel);
    ASSERT_TRUE(Button()->GetComponent<engine::Button>()->Press());
    // The manager forgets the panel at once, while the object itself is checked as gone only after
    // the next step.
    EXPECT_EQ(UIManager::Instance().GetPanel<FailPanel>("FailPanel"), nullptr);
    w.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start"}));
}

}  // namespace
}  // namespace game::test
