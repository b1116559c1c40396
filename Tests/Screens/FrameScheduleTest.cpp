// Playing the game through its scenes touches no service for the first time mid-frame: what
// the game's boot adds (the engine's services, the library's) holds every service it needs.
#include <gtest/gtest.h>

#include <optional>

#include "Library/RegisterLibrary.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/Screens/ScreenWorld.h"

namespace game::test {
namespace {

TEST(GameSchedule, NoServiceIsMadeMidFrameFromTheStartScreenIntoThePlay) {
    testing_support::PersistentFolder data;  // before the world: its store opens here
    ScreenWorld s{true};
    engine::test::TestWorld& w = s.w;
    AddLibraryServices(w.world(), std::nullopt);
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
