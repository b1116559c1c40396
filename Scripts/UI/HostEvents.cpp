#include "UI/HostEvents.h"

#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Library/SongLibrary.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/StopPanel.h"

namespace game {

void HostEvents::OnPreUpdate(engine::World& world) {
    const engine::InputState& input = world.Get<engine::InputState>();
    for (const std::string& path : input.droppedFiles())
        world.Get<SongLibrary>().AddFile(path);
    if (!input.focusLost() || world.activeScene().name != "Game") return;
    // Only a run still going is paused; a failed or won one has nothing to hold.
    auto& ui = UIManager::Instance();
    LineGenerator* line = LineGenerator::Instance();
    if (!line || line->playState().outcome != PlayOutcome::Running) return;
    if (ui.GetPanel<StopPanel>("StopPanel")) return;
    engine::Debug::Log("Window lost the focus: pausing");
    ui.ShowPanel<StopPanel>("StopPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
}

}  // namespace game
