/*
 * Polls two mouse buttons and the escape key and raises int events on the bus. The constructor
 * hooks InputUpdate into the update hub; SwitchInputCheck only flips the flag that InputUpdate
 * tests first, so the hook stays registered while checking is off.
 */
#include "ProjectBase/Input/InputManager.h"

#include "Engine/input/Input.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/Mono/MonoController.h"

namespace game {

InputManager::InputManager() {
    if (MonoController* hub = MonoController::Instance())
        hub->AddUpdateListener(Callback<>::Bind(this, &InputManager::InputUpdate));
}

void InputManager::SwitchInputCheck(bool ifcheck) {
    allowCheck = ifcheck;
}

void InputManager::CheckButton(int button) {
    // Independent tests: the frame a button goes down raises both "MouseDown" and "MousePress".
    if (Input::GetMouseButtonDown(button)) EventsManager::Instance().EventTrigger<int>("MouseDown", button);
    if (Input::GetMouseButtonUp(button)) EventsManager::Instance().EventTrigger<int>("MouseUp", button);
    if (Input::GetMouseButton(button)) EventsManager::Instance().EventTrigger<int>("MousePress", button);
}

void InputManager::InputUpdate() {
    if (!allowCheck) return;
    CheckButton(0);
    CheckButton(1);
    // The bus fixes one argument type per event name, so listeners must take an int although the
    // value is always 0.
    if (Input::GetKeyDown("escape")) EventsManager::Instance().EventTrigger<int>("OnEscapeDown", 0);
}

}  // namespace game
