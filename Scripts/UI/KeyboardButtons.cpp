/*
 * Update takes the bindings in order: a key that went down leads to a lookup of the button by
 * name, then the cover test, then a click through the event system. Nothing is cached between
 * frames, so buttons may come and go with their panels.
 */
#include "UI/KeyboardButtons.h"

#include <algorithm>

#include "Engine/input/Input.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/UIService.h"

namespace game {

Button* KeyboardButtons::FindButton(const std::string& name) {
    for (Button* button : FindObjectsOfType<Button>())
        if (button->gameObject()->name == name) return button;
    return nullptr;
}

bool KeyboardButtons::ReachableByTap(const Button& button) {
    World* world = World::Current();
    UIService* ui = world ? world->Find<UIService>() : nullptr;
    const auto centre = UIService::ScreenCenterOf(*button.gameObject());
    // Without a UI service or a screen centre the test cannot be made, and the click goes ahead.
    if (!ui || !centre) return true;
    // From this frame's layout, made before the components' Update: a panel closed by another
    // key this frame still covers what it covered when the frame began.
    const RaycastResult top = ui->RaycastTop(*centre);
    if (!top.isValid()) return true;
    // A hit on a child climbs to the button and passes; a hit on a separate panel climbs to its
    // root and fails.
    for (Transform* t = top.gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == button.gameObject()) return true;
    return false;
}

void KeyboardButtons::Update() {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    for (const KeyBinding& binding : bindings) {
        // Two keys of one binding going down together still give one click.
        const bool pressed = std::any_of(binding.keys.begin(), binding.keys.end(),
                                         [](const std::string& key) { return Input::GetKeyDown(key); });
        if (!pressed) continue;
        Button* button = FindButton(binding.button);
        if (!button || !ReachableByTap(*button)) continue;
        events->Click(*button->gameObject());
    }
}

}  // namespace game
