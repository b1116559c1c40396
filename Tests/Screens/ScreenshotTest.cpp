// Each screen drawn headless on a 1080 x 1920 screen and written to a PNG to be looked at
// (in $TAMSINE_SCREENSHOTS, else the system's temporary folder under tamsine-screens). The
// checks make sure each picture shows its main parts where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Engine/render/PngWriter.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/SoftwareRasterizer.h"
#include "Engine/ui/Image.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/Screens/ScreenWorld.h"

namespace game::test {
namespace {

std::filesystem::path ShotFolder() {
    if (const char* env = std::getenv("TAMSINE_SCREENSHOTS")) return env;
    return std::filesystem::temp_directory_path() / "tamsine-screens";
}

struct Shots : ::testing::Test {
    PixelImage Shoot(const std::string& name) {
        w.Step();
        PixelImage image = SoftwareRasterizer().Render(w->Get<RenderService>().drawList());
        EXPECT_TRUE(WritePng(ShotFolder() / (name + ".png"), image));
        return image;
    }
    // The pixel at the centre of a UI object, moved by `offset` screen pixels.
    static Rgba8 At(const PixelImage& image, const std::string& name, Vector2 offset = {0, 0}) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return {};
        const Vector2 c = *UIService::ScreenCenterOf(*go) + offset;
        return image.AtScreen(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    // Within `tolerance` of the colour on every channel.
    static bool Near(Rgba8 p, Color c, int tolerance = 24) {
        const Rgba8 q = ToRgba8(c);
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    }
    // How many pixels of the rectangle are dark (the plum of the texts).
    static int DarkPixels(const PixelImage& image, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgba8 p = image.AtScreen(x, y);
                n += (p.r + p.g + p.b) < 3 * 110;
            }
        return n;
    }

    ScreenWorld s{true};
    engine::test::TestWorld& w = s.w;
};

TEST_F(Shots, StartAndTitleScreens) {
    ASSERT_TRUE(w->LoadSceneNow("Start"));
    PixelImage start = Shoot("start");
    EXPECT_TRUE(
        Near(At(start, "StartBtn", {-160, 0}), Color(0.235f, 0.792f, 0.647f, 1)));  // the mint button face

    s.TapNamed("StartBtn");
    w.StepSeconds(0.5);
    PixelImage title = Shoot("title");
    const Rgba8 rim = At(title, "TitleBtn", {0, 155});
    EXPECT_TRUE(Near(rim, Color(1, 0.82f, 0.4f, 1), 40))
        << int(rim.r) << " " << int(rim.g) << " " << int(rim.b);  // the yellow rim

    s.TapNamed("HelpBtn");
    PixelImage tutorial = Shoot("title-tutorial");
    EXPECT_FALSE(
        Near(At(tutorial, "TitleBtn", {0, 155}), Color(1, 0.82f, 0.4f, 1), 40));  // under the overlay

    s.TapNamed("CloseTeachBtn");
    s.TapNamed("TitleBtn");
    w.StepSeconds(0.5);
    PixelImage cover = Shoot("title-cover");
    EXPECT_TRUE(Near(cover.AtScreen(540, 840), Color(0.9f, 0.91f, 1.0f, 1), 30));  // the pale cover spreads
}

TEST_F(Shots, GameHudPauseAndWin) {
    ASSERT_TRUE(w->LoadSceneNow("Game"));
    w.StepSeconds(8);
    PixelImage hud = Shoot("game-hud");
    EXPECT_TRUE(Near(At(hud, "HitBtn", {-130, 0}), Color(1, 0.478f, 0.541f, 1)));
    EXPECT_TRUE(Near(At(hud, "SkipBtn", {-110, 0}), Color(0.431f, 0.776f, 1, 1)));
    EXPECT_TRUE(Near(At(hud, "StopBtn", {-55, 0}), Color(0.694f, 0.549f, 1, 1)));
    EXPECT_GT(DarkPixels(hud, 120, 1760, 880, 1900), 2000);  // the score line across the top

    s.TapNamed("StopBtn");
    PixelImage paused = Shoot("game-pause");
    EXPECT_TRUE(Near(At(paused, "ReturnGameBtn", {-90, 0}), Color(0.235f, 0.792f, 0.647f, 1)));
    EXPECT_FALSE(Near(At(paused, "HitBtn", {-130, 0}), Color(1, 0.478f, 0.541f, 1)));  // dimmed
    s.TapNamed("ReturnGameBtn");

    EventsManager::Instance().EventTrigger<int32_t>(Constants::UPDATE_SCORE, 42);
    EventsManager::Instance().EventTrigger<int32_t>(Constants::GAMEWIN, 1);
    w.StepSeconds(5);
    PixelImage won = Shoot("game-win");
    EXPECT_TRUE(GameObject::Find("WinPanel")->activeInHierarchy());
    EXPECT_GT(DarkPixels(won, 120, 1760, 880, 1900), 2000);
}

}  // namespace
}  // namespace game::test
