// The whole way through the scenes as a player takes it, headless: start screen, title screen,
// the game with its HUD and path, the pause panel's way home, and a second play-through.
#include <gtest/gtest.h>

#include <iostream>

#include "Engine/audio/AudioListener.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/Canvas.h"
#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/Screens/ScreenWorld.h"
#include "UI/GameC.h"
#include "UI/StopPanel.h"

namespace game::test {
namespace {

struct Flow : ::testing::Test {
    // Start screen -> title -> game, by tapping the buttons.
    void PlayToTheGame() {
        ASSERT_EQ(w->activeScene().name, "Start");
        w.Step();
        s.TapNamed("StartBtn");
        ASSERT_EQ(w->activeScene().name, "Tamsine");
        w.Step();
        s.TapNamed("TitleBtn");
        EXPECT_EQ(w->activeScene().name, "Tamsine");  // the cover grows first
        w.StepSeconds(0.9);
        EXPECT_EQ(w->activeScene().name, "Tamsine");
        w.StepSeconds(0.2);
        ASSERT_EQ(w->activeScene().name, "Game");
        w.Step();
    }
    GameC* Hud() const { return UIManager::Instance().GetPanel<GameC>("GameC"); }
    std::vector<std::string> ErrorsBesides(std::string_view part) const {
        std::vector<std::string> out;
        for (auto& e : w.Errors())
            if (e.find(part) == std::string::npos) out.push_back(e);
        return out;
    }

    ScreenWorld s{true};
    engine::test::TestWorld& w = s.w;
};

TEST_F(Flow, FromTheStartScreenIntoAPlayThrough) {
    ASSERT_TRUE(w->LoadSceneNow("Start"));
    EXPECT_EQ(w->buildList(), (std::vector<std::string>{"Start", "Tamsine", "Game"}));
    EXPECT_NE(GameObject::Find("SpringPendulum"), nullptr);
    EXPECT_NE(GameObject::Find("SpringTestProp"), nullptr);
    PlayToTheGame();
    GameC* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud->transform()->parent()->gameObject()->name, "bot");
    LineGenerator* line = LineGenerator::Instance();
    AdvancedMusicManager* music = AdvancedMusicManager::Instance();
    EXPECT_EQ(line->pathPoints.size(), 345u);
    EXPECT_EQ(w.CountLog("[LineGenerator] 路径生成完成，点数: 345"), 1);
    EXPECT_EQ(w.CountLog("开始播放音乐..."), 2);  // Init's start, then the one in force
    EXPECT_TRUE(music->isPlaying);
    EXPECT_EQ(music->currentBeatIndex, 0);
    EXPECT_LT(music->currentMusicTime, 0.25);  // a few frames since the scene loaded
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    // The player stands on point 0 and the camera keeps it in view.
    Transform* player = FindObjectOfType<PlayerControllor>()->transform();
    EXPECT_LT(Vector3::Distance(player->position(), line->pathPoints[0]), 1e-4f);
    w.StepSeconds(6);
    const Vector3 onScreen = camera->WorldToViewportPoint(player->position());
    EXPECT_GT(onScreen.x, 0.05f);
    EXPECT_LT(onScreen.x, 0.95f);
    EXPECT_GT(onScreen.y, 0.2f);
    EXPECT_LT(onScreen.y, 0.9f);
    EXPECT_GT(line->currentSegmentIndex, 5);
    // Obstacle-effect templates are other work in progress; everything else loads cleanly.
    EXPECT_TRUE(ErrorsBesides("Prefabs/").empty()) << ::testing::PrintToString(w.Errors());
}

TEST_F(Flow, HomeFromThePausePanelAndASecondPlayThrough) {
    ASSERT_TRUE(w->LoadSceneNow("Start"));
    PlayToTheGame();
    Handle<GameC> firstHud(Hud());
    Handle<AdvancedMusicManager> firstMusic(AdvancedMusicManager::Instance());
    Handle<LineGenerator> firstLine(LineGenerator::Instance());
    s.TapNamed("StopBtn");
    ASSERT_NE(UIManager::Instance().GetPanel<StopPanel>("StopPanel"), nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    s.TapNamed("ReturnMainBtn");
    // Back at the first scene of the build, running, with the play-through torn down.
    EXPECT_EQ(w->activeScene().name, "Start");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(firstHud);
    EXPECT_FALSE(firstMusic);
    EXPECT_FALSE(firstLine);
    EXPECT_EQ(UIManager::Instance().GetPanel<GameC>("GameC"), nullptr);

    PlayToTheGame();
    ASSERT_NE(Hud(), nullptr);
    EXPECT_NE(Handle<GameC>(Hud()), firstHud);
    EXPECT_EQ(LineGenerator::Instance()->pathPoints.size(), 345u);
    // The UI root outlives the scenes; its camera is this play-through's.
    Canvas* root = GameObject::FindWithTag("MainCanvas")->GetComponent<Canvas>();
    ASSERT_TRUE(root->worldCamera);
    EXPECT_EQ(root->worldCamera.Get(), Camera::main());
    // One HUD listens: one score event, one log line.
    w.ClearLogs();
    EventsManager::Instance().EventTrigger<int32_t>(Constants::UPDATE_SCORE, 5);
    EXPECT_EQ(w.CountLog("分数已更新"), 1);
    EXPECT_EQ(Hud()->transform()->Find("ScoreText")->gameObject()->GetComponent<engine::Text>()->text,
              "Bug正在瑟瑟发抖！: 5");
    EXPECT_TRUE(ErrorsBesides("Prefabs/").empty()) << ::testing::PrintToString(w.Errors());
}

TEST_F(Flow, AWholeSongPlayedWellEndsInTheWinWithThePlayerAlwaysInView) {
    ASSERT_TRUE(w->LoadSceneNow("Game"));
    w.Step();
    LineGenerator* line = LineGenerator::Instance();
    auto* hit = GameObject::Find("HitBtn")->GetComponent<engine::Button>();
    Camera* camera = Camera::main();
    Transform* player = FindObjectOfType<PlayerControllor>()->transform();
    // Where the HUD leaves the view free: above the buttons, below the score bar.
    auto free = [](Vector3 v) { return v.x > 0 && v.x < 1 && v.y > 0.28f && v.y < 0.9f; };
    Vector2 lowest{1, 1}, highest{0, 0};
    int frames = 0, twoAhead = 0, threeAhead = 0;
    for (; frames < 180 * 60 && !GameObject::Find("WinPanel"); ++frames) {
        // The presses of a player who never misses.
        if ((line->activeObstaclePoint >= 0 && line->obstaclesAtPoint.count(line->activeObstaclePoint)) ||
            (line->activeDisconnectSegment >= 0 && !line->disconnectHitRegistered))
            hit->Press();
        w.Step();
        const Vector3 v = camera->WorldToViewportPoint(player->position());
        lowest = {std::min(lowest.x, v.x), std::min(lowest.y, v.y)};
        highest = {std::max(highest.x, v.x), std::max(highest.y, v.y)};
        auto ahead = [&](int k) {
            const auto last = static_cast<int32_t>(line->pathPoints.size()) - 1;
            const int32_t i = std::min(std::max(line->currentSegmentIndex, 0) + k, last);
            return camera->WorldToViewportPoint(line->pathPoints[static_cast<size_t>(i)]);
        };
        twoAhead += free(ahead(2));
        threeAhead += free(ahead(3));
    }
    EXPECT_NE(GameObject::Find("WinPanel"), nullptr);  // the song was won
    EXPECT_EQ(line->failCount, 0);
    EXPECT_GT(lowest.x, 0.05f);
    EXPECT_LT(highest.x, 0.95f);
    EXPECT_GT(lowest.y, 0.28f);
    EXPECT_LT(highest.y, 0.9f);
    EXPECT_GT(twoAhead, frames * 99 / 100);
    EXPECT_GT(threeAhead, frames * 9 / 10);
    std::cout << "player in view x " << lowest.x << ".." << highest.x << ", y " << lowest.y << ".."
              << highest.y << "; in the free view: two points ahead " << twoAhead << ", three " << threeAhead
              << " of " << frames << " frames\n";
}

TEST_F(Flow, KeysCarryThePlayerThroughToo) {
    ASSERT_TRUE(w->LoadSceneNow("Start"));
    w.Step();
    s.PressKey("return");
    ASSERT_EQ(w->activeScene().name, "Tamsine");
    w.Step();
    s.PressKey("return");
    w.StepSeconds(1.1);
    ASSERT_EQ(w->activeScene().name, "Game");
    w.Step();
    s.PressKey("escape");
    EXPECT_NE(UIManager::Instance().GetPanel<StopPanel>("StopPanel"), nullptr);
    s.PressKey("q");
    EXPECT_EQ(w->activeScene().name, "Start");
}

}  // namespace
}  // namespace game::test
