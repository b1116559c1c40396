// A refused analysis in the real game scene: the reason on screen over the game, and its button
// leads back to the first scene of the build.
#include <gtest/gtest.h>

#include "Engine/ui/Text.h"
#include "Game/AdvancedMusicManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/Screens/ScreenWorld.h"
#include "UI/RefusedPanel.h"

namespace game::test {
namespace {

TEST(RefusedAnalysis, ShowsTheReasonAndLeadsBackToTheStart) {
    ScreenWorld s{true};
    auto& w = s.w;
    ASSERT_TRUE(w->LoadSceneNow("Game"));
    AdvancedMusicManager* clock = FindObjectOfType<AdvancedMusicManager>();
    ASSERT_NE(clock, nullptr);
    // Before the scene's first frame, where its entry loads the analysis.
    clock->analysisJsonFile = std::make_shared<TextAsset>(
        TextAsset{"Song", R"({"tempo": 120, "beats": [{"time": 2}, {"time": 1}], "audio_duration": 3})"});
    w.Step();
    auto* panel = UIManager::Instance().GetPanel<RefusedPanel>("RefusedPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    ASSERT_TRUE(panel->reasonText);
    EXPECT_EQ(panel->reasonText->text, "beats out of order at index 1");
    EXPECT_EQ(w.CountLog("分析数据无效: beats out of order at index 1"), 1);
    w.Step(10);
    s.TapNamed("ReturnBtn");
    w.Step();
    EXPECT_EQ(w->activeScene().name, "Start");
    EXPECT_EQ(UIManager::Instance().GetPanel<RefusedPanel>("RefusedPanel"), nullptr);
}

}  // namespace
}  // namespace game::test
