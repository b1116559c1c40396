#include "UI/GameC.h"

#include <string>

#include "Path/LineGenerator.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/StopPanel.h"

namespace game {

void GameC::Start() {
    if (winPanel) winPanel->SetActive(false);
    pc = Handle<PlayerControllor>(FindObjectOfType<PlayerControllor>());
    scoreText = Handle<Text>(GetControler<Text>("ScoreText"));
    auto& bus = EventsManager::Instance();
    bus.AddEventsListener<int32_t>(Constants::UPDATE_SCORE,
                                   Callback<int32_t>::Bind(this, &GameC::OnUpdateScore));
    bus.AddEventsListener<int32_t>(Constants::GAMEWIN, Callback<int32_t>::Bind(this, &GameC::OnGameWin));
}

void GameC::OnDestroy() {
    // New callbacks for the same panel and method equal the registered ones.
    auto& bus = EventsManager::Instance();
    bus.RemoveListener<int32_t>(Constants::UPDATE_SCORE,
                                Callback<int32_t>::Bind(this, &GameC::OnUpdateScore));
    bus.RemoveListener<int32_t>(Constants::GAMEWIN, Callback<int32_t>::Bind(this, &GameC::OnGameWin));
}

void GameC::OnUpdateScore(int32_t newScore) {
    const std::string score = std::to_string(newScore);
    Debug::Log("分数已更新: " + score);
    // A HUD template without the text still logs the score.
    if (scoreText) scoreText->text = "Bug正在瑟瑟发抖！: " + score;
}

// Raised every frame once the song is won; activating an active panel changes nothing.
void GameC::OnGameWin(int32_t) {
    if (winPanel) winPanel->SetActive(true);
}

void GameC::OnBtnClick(const std::string& btnName) {
    // The player's feedback comes first; the judgement is asked with or without a player.
    if (btnName == "HitBtn") {
        if (pc) pc->PlayTurnAttack();
        if (LineGenerator* line = LineGenerator::Instance()) line->RegisterHitOnDisconnect();
    } else if (btnName == "SkipBtn") {
        if (pc) pc->PlayDashStretch(0.4f, 1.6f, 0.5f);
        if (LineGenerator* line = LineGenerator::Instance()) line->RequestDash();
    } else if (btnName == "StopBtn") {
        UIManager::Instance().ShowPanel<StopPanel>("StopPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
    }
}

}  // namespace game
