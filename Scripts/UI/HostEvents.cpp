/*
 * A single per-frame hook does four jobs in turn: it binds the keys of a new HUD, counts play back
 * in after a resume, hands dropped files to the song library and pauses a run when the focus is
 * lost. Two members carry over between frames: the HUD already bound, and whether the pause panel
 * was open, so that a resume shows up as a change from open to closed. The focus check comes last
 * because it leaves the method early.
 */
#include "UI/HostEvents.h"

#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Library/SettingsStore.h"
#include "Library/SongLibrary.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/CountdownPanel.h"
#include "UI/GameC.h"
#include "UI/KeyboardButtons.h"
#include "UI/StopPanel.h"

namespace game {

void HostEvents::ApplyBindings(KeyboardButtons& hud, const GameSettings& settings) {
    const GameSettings defaults;
    const std::pair<GameAction, const char*> actions[] = {
        {GameAction::Hit, "HitBtn"}, {GameAction::Dash, "SkipBtn"}, {GameAction::Pause, "StopBtn"}};
    for (auto [action, button] : actions) {
        // A key still at its default leaves the HUD's own binding untouched, with any further keys
        // it lists.
        if (settings.KeyFor(action) == defaults.KeyFor(action)) continue;
        for (KeyBinding& b : hud.bindings) {
            if (b.button != button) continue;
            // Built apart because the old keys are still being read: {"space", "gamepad x"} with
            // the setting "k" becomes {"k", "gamepad x"}.
            std::vector<std::string> keys{settings.KeyFor(action)};
            for (const std::string& k : b.keys)
                if (k.rfind("gamepad ", 0) == 0) keys.push_back(k);
            b.keys = std::move(keys);
        }
    }
}

void HostEvents::OnPreUpdate(engine::World& world) {
    const bool inGame = world.activeScene().name == "Game";
    if (GameC* hud = inGame ? UIManager::Instance().GetPanel<GameC>("GameC") : nullptr) {
        auto* keys = hud->GetComponent<KeyboardButtons>();
        // Compared by component, so a newly made HUD is bound again and the same one is not redone
        // each frame.
        if (keys && keys != _boundHud.Get()) {
            _boundHud = engine::Handle<KeyboardButtons>(keys);
            ApplyBindings(*keys, world.Get<SettingsStore>().current());
        }
    }
    // The pause panel closed by resuming (not by leaving the game): count play back in.
    const bool pauseOpen = inGame && UIManager::Instance().GetPanel<StopPanel>("StopPanel");
    if (_pauseWasOpen && !pauseOpen && inGame && !world.sceneLoadPending() && CountdownPanel::Wanted()) {
        LineGenerator* line = LineGenerator::Instance();
        if (line && line->playOutcome() == PlayOutcome::Running)
            UIManager::Instance().ShowPanel<CountdownPanel>("CountdownPanel", UIManager::UIM_layer::Top,
                                                            nullptr, "UI/");
    }
    // Stored outside the game scene too, where it becomes false, so entering a game never looks
    // like a resume.
    _pauseWasOpen = pauseOpen;
    const engine::InputState& input = world.Get<engine::InputState>();
    for (const std::string& path : input.droppedFiles())
        world.Get<SongLibrary>().AddFile(path);
    if (!input.focusLost() || world.activeScene().name != "Game") return;
    // Only a run still going is paused; a failed or won one has nothing to hold.
    auto& ui = UIManager::Instance();
    LineGenerator* line = LineGenerator::Instance();
    if (!line || line->playOutcome() != PlayOutcome::Running) return;
    if (ui.GetPanel<StopPanel>("StopPanel")) return;
    engine::Debug::Log("Window lost the focus: pausing");
    ui.ShowPanel<StopPanel>("StopPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
}

}  // namespace game
