/*
 * Holds one GameSettings value, read from the preference store by the first call that needs it;
 * stored values and changes alike pass through Sanitised. Bind edits a copy and hands it to Set,
 * which saves and notifies only when something differs, while Reload notifies regardless.
 */
#include "Library/SettingsStore.h"

#include "Engine/core/Log.h"
#include "ProjectBase/DataManager/PPDataManager.h"

namespace game {

void SettingsStore::Reload() {
    // Set before the listeners run, so one that calls current() does not start another load.
    _loaded = true;
    GameSettings read = PPDataManager::Instance().LoadData<GameSettings>(kKeyName);
    if (read.savedVersion == 0) {
        _current = GameSettings{};  // never saved: the defaults
    } else {
        std::vector<std::string> notes;
        _current = Sanitised(read, &notes);
        for (const std::string& n : notes)
            engine::Debug::LogWarning("Settings: " + n);
    }
    for (auto& l : _listeners)
        l(_current);
}

void SettingsStore::EnsureLoaded() {
    if (!_loaded) Reload();
}

const GameSettings& SettingsStore::current() {
    EnsureLoaded();
    return _current;
}

void SettingsStore::Set(GameSettings settings) {
    EnsureLoaded();
    std::vector<std::string> notes;
    settings = Sanitised(settings, &notes);
    for (const std::string& n : notes)
        engine::Debug::LogWarning("Settings: " + n);
    // Reload takes version 0 for never saved and would put the defaults in place of these values
    // without this mark.
    settings.savedVersion = 1;
    const bool changed = !(settings == _current);
    _current = settings;
    if (!changed) return;
    PPDataManager::Instance().SaveData(_current, kKeyName);
    for (auto& l : _listeners)
        l(_current);
}

std::string SettingsStore::Bind(GameAction action, const std::string& key) {
    EnsureLoaded();
    std::string why = BindingProblem(_current, action, key);
    if (!why.empty()) return why;
    GameSettings next = _current;
    next.KeyFor(action) = key;
    Set(next);
    return {};
}

void SettingsStore::Listen(std::function<void(const GameSettings&)> listener) {
    // Loading first, while the listener is not yet in the list, gives it one call instead of two.
    EnsureLoaded();
    listener(_current);
    _listeners.push_back(std::move(listener));
}

}  // namespace game
