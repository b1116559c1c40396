/*
 * Turns an action name into a panel or a scene change, from a button click or from a direct call
 * to Run. Run is static and works from its argument and the world's PlaySession. Outside the title
 * scene, "songs" leaves a flag in that session and loads the title scene, where the Start of a
 * component with the same action clears the flag and opens the list.
 */
#include "UI/PanelAction.h"

#include "Engine/ui/Button.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasScaler.h"
#include "Library/PlaySession.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/ResultsPanel.h"
#include "UI/SettingsPanel.h"
#include "UI/SongSelectPanel.h"

namespace game {

namespace {

// The title screen draws on an overlay canvas of its own, above the UI root; a panel opened
// there is lifted out to be a canvas of its own, drawn above every canvas of the scene.
void LiftAboveSceneCanvases(BasePanel* panel) {
    if (!panel) return;
    GameObject* go = panel->gameObject();
    bool sceneHasOverlay = false;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->gameObject() != go && c->isRootCanvas() && c->renderMode == RenderMode::ScreenSpaceOverlay)
            sceneHasOverlay = true;
    // A panel with no parent is a root already, so a second call for it changes nothing.
    if (!sceneHasOverlay || !go->transform()->parent()) return;
    go->transform()->SetParent(nullptr, false);
    auto* canvas = go->GetComponent<Canvas>();
    if (!canvas) canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 100;
    auto* scaler = go->GetComponent<CanvasScaler>();
    if (!scaler) scaler = go->AddComponent<CanvasScaler>();
    // SongSelectPanel turns pixels into canvas units with these same numbers, so a change here
    // must be made in its UnitsPerPixel too.
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
}

}  // namespace

void PanelAction::Start() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(Callback<>::Bind(this, &PanelAction::OnClick));
    // The way back from a run to the song list passes through the title screen.
    World* world = World::Current();
    if (action == "songs" && world && world->activeScene().name == "Tamsine") {
        auto& session = world->Get<PlaySession>();
        if (session.openSongsOnTitle) {
            // Cleared before the list opens, so one request opens it once, not on each later
            // visit.
            session.openSongsOnTitle = false;
            Run("songs");
        }
    }
}

void PanelAction::OnClick() {
    Run(action);
}

// An unknown action matches no branch and does nothing.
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
        LiftAboveSceneCanvases(ui.GetPanel<BasePanel>("SettingsPanel"));
    } else if (action == "songs") {
        if (world->activeScene().name == "Tamsine") {
            ui.ShowPanel<SongSelectPanel>("SongSelectPanel", UIManager::UIM_layer::Top, nullptr, "UI/");
            LiftAboveSceneCanvases(ui.GetPanel<BasePanel>("SongSelectPanel"));
        } else {
            session.LeaveRun();
            // Set before the load, as Start in the title scene reads it.
            session.openSongsOnTitle = true;
            SceneManager::LoadScene("Tamsine");
        }
    } else if (action == "home") {
        session.LeaveRun();
        SceneManager::LoadScene(0);
    }
}

}  // namespace game
