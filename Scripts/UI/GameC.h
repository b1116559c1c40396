#pragma once
// The HUD of the game scene: shows the score, turns the hit, dash and pause buttons into calls on
// the player's feedback, the hit judgement and the pause panel, and shows the win panel once the
// song has ended.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/ui/Text.h"
#include "Game/PlayerControllor.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class GameC : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "GameC";
    const char* TypeName() const override { return kTypeName.data(); }

    void Start() override;
    void OnDestroy() override;

    // A press of "HitBtn" or "SkipBtn" at input moment `inputTime`: the player's feedback, then
    // the judgement. The HUD's buttons call it when the pointer goes down (HudPresses); clicks
    // made by keys and code come through OnBtnClick.
    void OnPress(const std::string& btnName, double inputTime);

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(),
                              std::tuple{Field("pc", &GameC::pc), Field("winPanel", &GameC::winPanel)});
    }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    void OnUpdateScore(int32_t newScore);
    void OnGameWin(int32_t nosence);

    Handle<PlayerControllor> pc;  // replaced at the first frame by the scene's player, if any
    Handle<GameObject> winPanel;  // inside the HUD; inactive until the song has been won
    Handle<Text> scoreText;       // the control named "ScoreText"
};

}  // namespace game
