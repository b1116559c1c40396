#pragma once
// What the window and the settings tell the game outside the play itself: losing the focus
// pauses a run in progress (as the pause button would), files dropped on the window join the
// song list, the HUD takes the player's key bindings, and a resume from the pause panel is
// counted in (3-2-1) when the settings want it.
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"
#include "Library/GameSettings.h"

namespace game {

class KeyboardButtons;

class HostEvents : public engine::Service {
public:
    void OnPreUpdate(engine::World& world) override;

    // A binding changed from its default replaces that action's keyboard keys on the HUD; the
    // game controller's buttons stay.
    static void ApplyBindings(KeyboardButtons& hud, const GameSettings& settings);

private:
    engine::Handle<KeyboardButtons> _boundHud;
    bool _pauseWasOpen = false;
};

}  // namespace game
