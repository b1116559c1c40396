/*
 * Turns the frame's pointer and finger presses into GameC::OnPress calls, in the order the input
 * lists them. Update needs a GameC on the same object; ButtonAt gives it the button's name, and an
 * empty name drops the press.
 */
#include "UI/HudPresses.h"

#include <algorithm>

#include "Engine/input/Input.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"
#include "UI/GameC.h"

namespace game {

std::string HudPresses::ButtonAt(Vector2 screenPos) const {
    World* w = World::Current();
    UIService* ui = w ? w->Find<UIService>() : nullptr;
    if (!ui) return {};
    const RaycastResult top = ui->RaycastTop(screenPos);
    if (!top.isValid()) return {};
    // The hit may be a child of the button, so the walk climbs to the nearest listed name; if that
    // button is not interactable, the search ends there.
    for (Transform* t = top.gameObject->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (std::find(buttons.begin(), buttons.end(), go->name) == buttons.end()) continue;
        const Button* b = go->GetComponent<Button>();
        return b && b->IsInteractable() ? go->name : std::string{};
    }
    return {};
}

void HudPresses::Update() {
    GameC* hud = GetComponent<GameC>();
    World* w = World::Current();
    if (!hud || !w) return;
    // Copied: a press may change what the frame's input holds (a scene load, a panel).
    const std::vector<PressEvent> presses = w->Get<InputState>().presses();
    for (const PressEvent& p : presses) {
        // Keys reach GameC through OnBtnClick.
        if (p.source == PressEvent::Source::Key) continue;
        if (p.source == PressEvent::Source::Mouse && p.id != 0) continue;
        const std::string name = ButtonAt(p.position);
        if (!name.empty()) hud->OnPress(name, p.time);
    }
}

}  // namespace game
