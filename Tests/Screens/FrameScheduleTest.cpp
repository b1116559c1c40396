// Playing the game through its scenes touches no service for the first time mid-frame: the
// boot's schedule holds every service the game needs.
#include <gtest/gtest.h>

#include "Tests/Screens/ScreenWorld.h"

namespace game::test {
namespace {

TEST(GameSchedule, NoServiceIsMadeMidFrameFromTheStartScreenIntoThePlay) {
    ScreenWorld s{true};
    engine::test::TestWorld& w = s.w;
    ASSERT_TRUE(w->LoadSceneNow("Start"));
    w.Step();
    s.TapNamed("StartBtn");
    ASSERT_EQ(w->activeScene().name, "Tamsine");
    w.Step();
    s.TapNamed("TitleBtn");
    w.StepSeconds(1.2);
    ASSERT_EQ(w->activeScene().name, "Game");
    w.StepSeconds(8);
    s.TapNamed("StopBtn");
    w.StepSeconds(0.5);
    EXPECT_EQ(w->lateServices(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::test
