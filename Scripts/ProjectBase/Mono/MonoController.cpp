#include "ProjectBase/Mono/MonoController.h"

namespace game {

void MonoController::AddUpdateListener(Callback<> fun) {
    updateEvent.push_back(std::move(fun));
}

void MonoController::RemoveUpdateListener(const Callback<>& fun) {
    for (auto it = updateEvent.rbegin(); it != updateEvent.rend(); ++it)
        if (*it == fun) {
            updateEvent.erase(std::next(it).base());
            return;
        }
}

void MonoController::Start() {
    DontDestroyOnLoad(gameObject());
}

void MonoController::Update() {
    if (updateEvent.empty()) return;
    // The list present when the step begins is the one called.
    auto listeners = updateEvent;
    for (auto& fn : listeners)
        fn();
}

}  // namespace game
