// The win panel's flower rain and the falling flower.
#include <gtest/gtest.h>

#include <set>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/Image.h"
#include "Game/FlowerFall.h"
#include "Tests/Screens/ScreenWorld.h"
#include "UI/ChildWinPanel.h"

namespace game::test {
namespace {

struct Burst {
    double at;
    std::vector<FlowerFall*> flowers;
};

// A 1080 x 1920 screen with a canvas, the HUD's win panel template on it, and a log of the
// bursts of flowers as they appear, frame by frame.
struct Rain : ::testing::Test {
    Rain() {
        GameObject* canvas = w->CreateGameObject<RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* hud = Resources::Load<GameObject>("UI/GameC");
        // The win panel alone, inactive as it is in the template.
        panel = Instantiate(hud->transform()->Find("WinPanel")->gameObject(), canvas->transform(), false);
    }
    ChildWinPanel* Show() {
        panel->SetActive(true);
        return panel->GetComponent<ChildWinPanel>();
    }
    // Runs `seconds` of frames, noting the flowers that appeared in each.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Collect();
            w.Step();
        }
        Collect();
    }
    void Collect() {
        Burst b{w.host().now(), {}};
        for (FlowerFall* f : FindObjectsOfType<FlowerFall>())
            if (seen.insert((uint64_t{f->Id().index} << 32) | f->Id().generation).second)
                b.flowers.push_back(f);
        if (!b.flowers.empty()) bursts.push_back(b);
    }

    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
    GameObject* panel = nullptr;
    std::set<uint64_t> seen;
    std::vector<Burst> bursts;
};

TEST_F(Rain, FallSpeedsComeFromTheScreenWidth) {
    ChildWinPanel* rain = Show();
    EXPECT_FLOAT_EQ(rain->fallSpeedRange.x, 135.0f);
    EXPECT_FLOAT_EQ(rain->fallSpeedRange.y, 67.5f);
    EXPECT_FLOAT_EQ(rain->rotationSpeedRange.x, -60.0f);
    EXPECT_FLOAT_EQ(rain->rotationSpeedRange.y, 60.0f);
}

TEST_F(Rain, BurstsOfTwoToFiveFlowersOnTheSpawnLineWithTheirSpeeds) {
    Show();
    std::set<size_t> sizes;
    std::set<const Sprite*> pictures;
    Run(1.0 / 60);
    ASSERT_EQ(bursts.size(), 1u);  // the first burst comes with the panel's first frame
    // Just above the top of the panel (960 units above its centre).
    const Vector3 spawn = panel->transform()->Find("FlowerPoint")->localPosition();
    EXPECT_FLOAT_EQ(spawn.y, 1020.0f);
    for (int round = 0; round < 20; ++round) {
        for (FlowerFall* f : bursts.back().flowers) {
            Transform* t = f->transform();
            EXPECT_EQ(t->parent(), panel->transform());
            // On the line, or one frame below it when the flower has fallen since.
            EXPECT_LE(t->localPosition().y, spawn.y);
            EXPECT_GE(t->localPosition().y, spawn.y - 135.0f / 60 - 1e-3f);
            EXPECT_LE(std::abs(t->localPosition().x - spawn.x), 768.0f + 1e-3f);
            EXPECT_GE(f->fallSpeed, 67.5f);
            EXPECT_LE(f->fallSpeed, 135.0f);
            EXPECT_GE(f->rotationSpeed, -60.0f);
            EXPECT_LE(f->rotationSpeed, 60.0f);
            pictures.insert(f->GetComponent<engine::Image>()->sprite.get());
        }
        sizes.insert(bursts.back().flowers.size());
        const size_t before = bursts.size();
        while (bursts.size() == before)
            Run(1.0 / 60);
        const double gap = bursts.back().at - bursts[before - 1].at;
        EXPECT_GE(gap, 1.0 - 1e-9);
        EXPECT_LE(gap, 2.5 + 1.0 / 60 + 1e-9);
    }
    EXPECT_EQ(sizes, (std::set<size_t>{2, 3, 4, 5}));
    EXPECT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures.count(nullptr), 0u);
}

TEST_F(Rain, NothingFallsOrComesWhileTheGameIsPausedAndItGoesOnAfter) {
    Show();
    Run(0.5);
    ASSERT_EQ(bursts.size(), 1u);
    FlowerFall* f = bursts[0].flowers[0];
    const Vector3 at = f->transform()->position();
    Time::SetTimeScale(0);
    Run(5);
    EXPECT_EQ(bursts.size(), 1u);
    EXPECT_EQ(f->transform()->position(), at);
    Time::SetTimeScale(1);
    Run(2.6);
    EXPECT_GE(bursts.size(), 2u);
    EXPECT_LT(f->transform()->position().y, at.y);
}

TEST_F(Rain, HidingThePanelStopsTheRainAndShowingItAgainDoesNotRestartIt) {
    Show();
    Run(0.1);
    panel->SetActive(false);
    Run(5);
    EXPECT_EQ(bursts.size(), 1u);
    panel->SetActive(true);
    Run(5);
    EXPECT_EQ(bursts.size(), 1u);  // the first-frame hook runs once per object
}

TEST_F(Rain, AFlowerGoesOnceBelowTheBottomAndStaysAtIt) {
    w.host().SetFrameStep(0.125);
    auto flower = [&](float y) {
        GameObject* go = w->CreateGameObject("Flower");
        go->transform()->SetPosition({0, y, 0});
        auto* f = go->AddComponent<FlowerFall>();
        f->fallSpeed = 4;  // half a unit per frame
        f->rotationSpeed = 80;
        return Handle<GameObject>(go);
    };
    Handle<GameObject> atBottom = flower(-9.5f);
    Handle<GameObject> below = flower(-10.0f);
    w.Step();
    EXPECT_TRUE(atBottom);
    EXPECT_EQ(atBottom->transform()->position().y, -10.0f);
    EXPECT_NEAR(atBottom->transform()->localEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_FALSE(below);  // reached -10.5 and went in the same frame
    w.Step();
    EXPECT_FALSE(atBottom);
}

}  // namespace
}  // namespace game::test
