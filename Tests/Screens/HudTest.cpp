// The HUD panel: its score text and log line, the win panel, and what its buttons call.
#include <gtest/gtest.h>

#include "Engine/render/SpriteRenderer.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/Image.h"
#include "Game/FlowerFall.h"
#include "Game/PlayerControllor.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/Screens/ScreenWorld.h"
#include "UI/ChildWinPanel.h"
#include "UI/GameC.h"
#include "UI/StopPanel.h"

namespace game::test {
namespace {

struct Hud : ::testing::Test {
    // `withPlayer`: a player object in the scene before the HUD starts.
    void Open(bool withPlayer = true) {
        if (withPlayer) {
            player = w->CreateGameObject("Player");
            player->AddComponent<SpriteRenderer>();
            player->AddComponent<PlayerControllor>();
        }
        UIManager::Instance().ShowPanel<GameC>("GameC", UIManager::UIM_layer::Bottom, nullptr, "UI/");
        hud = UIManager::Instance().GetPanel<GameC>("GameC");
        ASSERT_NE(hud, nullptr);
        s.w.Step();  // the HUD's first frame: win panel off, player and text found, listeners on
    }
    // A path generator standing on point 0 of three points with an obstacle on point 1, so the
    // hit and the dash both have something to report.
    LineGenerator* Path() {
        auto* line = w->CreateGameObject("LineGenerator")->AddComponent<LineGenerator>();
        line->pathPoints = {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}};
        line->currentSegmentIndex = 0;
        if (player) line->playerTransform = Handle<Transform>(player->transform());
        line->obstaclesAtPoint[1] = Handle<GameObject>(w->CreateGameObject("Obstacle"));
        return line;
    }
    GameObject* Child(const std::string& path) const {
        Transform* t = hud->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::Text* ScoreText() const { return Child("ScoreText")->GetComponent<engine::Text>(); }
    GameObject* WinPanel() const { return Child("WinPanel"); }
    std::vector<std::string> Lines(std::string_view part) const {
        std::vector<std::string> out;
        for (const auto& m : s.w.Messages())
            if (m.find(part) != std::string::npos) out.push_back(m);
        return out;
    }

    ScreenWorld s;
    engine::test::TestWorld& w = s.w;
    GameObject* player = nullptr;
    GameC* hud = nullptr;
};

TEST_F(Hud, TheTemplateCarriesTheNamedWidgetsOnTheBottomLayer) {
    Open();
    EXPECT_EQ(hud->transform()->parent(), UIManager::Instance().GetLayerFather(UIManager::UIM_layer::Bottom));
    for (const char* name : {"HitBtn", "SkipBtn", "StopBtn"}) {
        ASSERT_NE(Child(name), nullptr) << name;
        EXPECT_NE(Child(name)->GetComponent<engine::Button>(), nullptr) << name;
    }
    ASSERT_NE(ScoreText(), nullptr);
    EXPECT_GE(ScoreText()->fontSize, 60);
    ASSERT_NE(WinPanel(), nullptr);
    EXPECT_NE(WinPanel()->GetComponent<ChildWinPanel>(), nullptr);
    EXPECT_FALSE(WinPanel()->activeSelf());
}

TEST_F(Hud, AScoreEventWritesTheLogLineAndTheText) {
    Open();
    struct Case {
        int32_t score;
        const char* digits;
    };
    for (Case c : {Case{7, "7"}, Case{-12, "-12"}, Case{0, "0"}, Case{2147483647, "2147483647"}}) {
        w.ClearLogs();
        EventsManager::Instance().EventTrigger<int32_t>(Constants::UPDATE_SCORE, c.score);
        EXPECT_EQ(Lines("分数已更新"), std::vector<std::string>{std::string("分数已更新: ") + c.digits});
        EXPECT_EQ(ScoreText()->text, std::string("Bug正在瑟瑟发抖！: ") + c.digits);
    }
}

TEST_F(Hud, TheWinPanelStartsOnceHoweverOftenTheWinIsRaised) {
    Open();
    auto flowers = [&] { return FindObjectsOfType<FlowerFall>().size(); };
    EXPECT_EQ(flowers(), 0u);
    for (int frame = 0; frame < 30; ++frame) {  // half a second: shorter than any pause between bursts
        EventsManager::Instance().EventTrigger<int32_t>(Constants::GAMEWIN, 1);
        w.Step();
    }
    EXPECT_TRUE(WinPanel()->activeInHierarchy());
    // One start: one burst of flowers and the win sound playing.
    EXPECT_GE(flowers(), 2u);
    EXPECT_LE(flowers(), 5u);
    EXPECT_TRUE(WinPanel()->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(Hud, HitPlaysTheTurnAttackAndThenAsksTheJudgement) {
    Open();
    LineGenerator* line = Path();
    w.Step();  // the generator's first frame
    ASSERT_TRUE(Child("HitBtn")->GetComponent<engine::Button>()->Press());
    auto messages = w.Messages();
    auto attack = std::find(messages.begin(), messages.end(), "PlayTurnAttack");
    auto judged = std::find(messages.begin(), messages.end(), "[LineGenerator] Obstacle hit! Score: 1");
    ASSERT_NE(attack, messages.end());
    ASSERT_NE(judged, messages.end());
    EXPECT_LT(attack, judged);
    EXPECT_EQ(line->playerScore, 1);
    w.Step();  // the generator announces the new score
    EXPECT_EQ(ScoreText()->text, "Bug正在瑟瑟发抖！: 1");
}

TEST_F(Hud, WithoutAPlayerTheButtonsStillAskTheJudgement) {
    Open(false);
    LineGenerator* line = Path();
    // Without a player no obstacle is in reach; an open gap window takes the hit instead.
    line->hitWindowStartRealtime = 0;
    line->hitWindowEndRealtime = 1000;
    Child("HitBtn")->GetComponent<engine::Button>()->Press();
    Child("SkipBtn")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(w.CountLog("PlayTurnAttack"), 0);
    EXPECT_EQ(w.CountLog("PlayDashStretch"), 0);
    EXPECT_EQ(w.CountLog("[LineGenerator] RegisterHitOnDisconnect: hit registered"), 1);
    EXPECT_EQ(w.CountLog("[LineGenerator] RequestDash -> forced advance to point 1"), 1);
}

TEST_F(Hud, SkipStretchesThePlayerFor0_4SecondsBy1_6And0_5) {
    w.host().SetFrameStep(0.02);
    Open();
    Path();
    Transform* t = player->transform();
    Child("SkipBtn")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(w.CountLog("[LineGenerator] RequestDash -> forced advance to point 1"), 1);
    // The stretch is the first 45 % of the time: 0.18 s, nine frames.
    w.Step(9);
    EXPECT_NEAR(t->localScale().x, 1.6f, 2e-3f);
    EXPECT_NEAR(t->localScale().y, 0.5f, 2e-3f);
    w.Step(10);  // 0.38 s: not back yet
    EXPECT_GT(t->localScale().x, 1.05f);
    w.Step(1);  // 0.4 s
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(t->localScale().y, 1.0f, 1e-3f);
}

TEST_F(Hud, StopOpensOnePausePanelOnTheMidLayer) {
    Open();
    auto* stop = Child("StopBtn")->GetComponent<engine::Button>();
    stop->Press();
    auto* panel = UIManager::Instance().GetPanel<StopPanel>("StopPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), UIManager::Instance().GetLayerFather(UIManager::UIM_layer::Mid));
    stop->Press();
    EXPECT_EQ(FindObjectsOfType<StopPanel>().size(), 1u);
    EXPECT_EQ(UIManager::Instance().GetPanel<StopPanel>("StopPanel"), panel);
}

TEST_F(Hud, AButtonOfAnyOtherNameDoesNothing) {
    // Extra buttons in the HUD template, named nearly like the real ones.
    GameObject* tpl = Resources::Load<GameObject>("UI/GameC");
    ASSERT_NE(tpl, nullptr);
    const std::vector<std::string> names{"hitbtn", "HitBtn ", "Skip", "StopBtn2", ""};
    for (const auto& name : names) {
        GameObject* b = w->CreateTemplateObject<RectTransform>(name, tpl->transform());
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
    }
    Open();
    Path();
    size_t objects = w->ObjectCount();
    w.ClearLogs();
    for (const auto& name : names) {
        GameObject* b = nullptr;
        for (Transform* c : hud->transform()->children())
            if (c->gameObject()->name == name) b = c->gameObject();
        ASSERT_NE(b, nullptr) << '"' << name << '"';
        EXPECT_TRUE(b->GetComponent<engine::Button>()->Press());
    }
    w.Step();
    EXPECT_TRUE(w.Messages().empty());
    EXPECT_EQ(UIManager::Instance().GetPanel<StopPanel>("StopPanel"), nullptr);
    EXPECT_EQ(w->ObjectCount(), objects);
    EXPECT_EQ(player->transform()->localScale().x, 1.0f);
}

TEST_F(Hud, ItsListenersGoWithIt) {
    Open();
    Handle<GameC> old(hud);
    UIManager::Instance().HidePanel("GameC");
    w.Step();
    ASSERT_FALSE(old);
    w.ClearLogs();
    // Raised after the panel is gone: nobody is called (and nothing touches freed memory).
    EventsManager::Instance().EventTrigger<int32_t>(Constants::UPDATE_SCORE, 3);
    EventsManager::Instance().EventTrigger<int32_t>(Constants::GAMEWIN, 1);
    EXPECT_EQ(w.CountLog("分数已更新"), 0);
}

}  // namespace
}  // namespace game::test
