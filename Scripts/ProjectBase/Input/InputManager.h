#pragma once
// Turns pointer buttons and the escape key into events on the bus, once a frame, while checking
// is switched on. Made on the first Instance() read; it polls from then on.
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class InputManager : public SingletonBase<InputManager> {
public:
    // Registers the poll with the update hub for the rest of the process.
    InputManager();

    // Whether the poll raises events; off when the poller is made.
    void SwitchInputCheck(bool ifcheck);

private:
    void InputUpdate();
    // "MouseDown", "MouseUp" and "MousePress" for one button, in this order of tests.
    static void CheckButton(int button);

    bool allowCheck = false;
};

}  // namespace game
