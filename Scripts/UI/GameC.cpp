#include "UI/GameC.h"

#include <string>

#include "Engine/input/Input.h"
#include "Engine/ui/Button.h"
#include "Path/LineGenerator.h"
#include "Path/PressJudgement.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/HudPresses.h"
#include "UI/StopPanel.h"
#include "UI/TimingHud.h"

namespace game {

namespace {
// The moment of a click without a pointer of its own: the key that went down this frame for it,
// else the frame's poll.
double ClickMoment() {
    World* w = World::Current();
    if (!w) return 0;
    const InputState& input = w->Get<InputState>();
    for (auto it = input.presses().rbegin(); it != input.presses().rend(); ++it)
        if (it->source == PressEvent::Source::Key) return it->time;
    return input.frameTime();
}
}  // namespace

void GameC::Start() {
    if (winPanel) winPanel->SetActive(false);
    // Hit and dash act when the pointer goes down, every finger counting; their release is no
    // second press.
    for (const char* name : {"HitBtn", "SkipBtn"})
        if (Button* b = GetControler<Button>(name)) b->ignorePointerClicks = true;
    if (!GetComponent<HudPresses>()) gameObject()->AddComponent<HudPresses>();
    if (!GetComponent<TimingHud>()) gameObject()->AddComponent<TimingHud>();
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

void GameC::OnPress(const std::string& btnName, double inputTime) {
    // The player's feedback comes first; the judgement is asked with or without a player.
    const bool hit = btnName == "HitBtn";
    if (!hit && btnName != "SkipBtn") return;
    if (pc) {
        if (hit)
            pc->PlayTurnAttack();
        else
            pc->PlayDashStretch(0.4f, 1.6f, 0.5f);
    }
    LineGenerator* line = LineGenerator::Instance();
    if (!line) return;
    if (PressJudgement* judgement = PressJudgement::For(line)) {
        judgement->Press(hit ? PressKind::Hit : PressKind::Dash, inputTime);
    } else if (hit) {
        line->RegisterHitOnDisconnect();  // no path to judge against: the plain rules
    } else {
        line->RequestDash();
    }
}

void GameC::OnBtnClick(const std::string& btnName) {
    if (btnName == "HitBtn" || btnName == "SkipBtn") {
        OnPress(btnName, ClickMoment());
    } else if (btnName == "StopBtn") {
        UIManager::Instance().ShowPanel<StopPanel>("StopPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
    }
}

}  // namespace game
