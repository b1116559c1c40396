#include "UI/PanelAction.h"

#include "Engine/ui/Button.h"
#include "Library/PlaySession.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/ResultsPanel.h"
#include "UI/SettingsPanel.h"
#include "UI/SongSelectPanel.h"

namespace game {

void PanelAction::Start() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(Callback<>::Bind(this, &PanelAction::OnClick));
    // The way back from a run to the song list passes through the title screen.
    World* world = World::Current();
    if (action == "songs" && world && world->activeScene().name == "Tamsine") {
        auto& session = world->Get<PlaySession>();
        if (session.openSongsOnTitle) {
            session.openSongsOnTitle = false;
            Run("songs");
        }
    }
}

void PanelAction::OnClick() {
    Run(action);
}

void PanelAction::Run(const std::string& action) {
    World* world = World::Current();
    if (!world) return;
    auto& ui = UIManager::Instance();
    auto& session = world->Get<PlaySession>();
    if (action == "retry") {
        session.Retry();
    } else if (action == "results") {
        ui.ShowPanel<ResultsPanel>("ResultsPanel", UIManager::UIM_layer::Top, nullptr, "UI/");
    } else if (action == "settings") {
        ui.ShowPanel<SettingsPanel>("SettingsPanel", UIManager::UIM_layer::System, nullptr, "UI/");
    } else if (action == "songs") {
        if (world->activeScene().name == "Tamsine") {
            ui.ShowPanel<SongSelectPanel>("SongSelectPanel", UIManager::UIM_layer::Top, nullptr, "UI/");
        } else {
            session.LeaveRun();
            session.openSongsOnTitle = true;
            SceneManager::LoadScene("Tamsine");
        }
    } else if (action == "home") {
        session.LeaveRun();
        SceneManager::LoadScene(0);
    }
}

}  // namespace game
