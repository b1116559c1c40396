#pragma once
// The settings in force: read once from the preference store, changed through Set, which
// checks, saves and applies them at once (listeners hear of every change).
#include <functional>
#include <vector>

#include "Engine/core/Service.h"
#include "Library/GameSettings.h"

namespace game {

class SettingsStore : public engine::Service {
public:
    static constexpr const char* kKeyName = "Settings";

    const GameSettings& current();
    // Checks `settings` (bad values take their defaults), saves them and tells the listeners.
    void Set(GameSettings settings);
    // Binds `key` to `action` unless another action has it or it is not a key; the reason
    // when refused, empty when done.
    std::string Bind(GameAction action, const std::string& key);

    // Called after every change, and once at once with the current settings.
    void Listen(std::function<void(const GameSettings&)> listener);

    // Reads the store again (after the data folder changed).
    void Reload();

private:
    void EnsureLoaded();
    GameSettings _current;
    bool _loaded = false;
    std::vector<std::function<void(const GameSettings&)>> _listeners;
};

}  // namespace game
