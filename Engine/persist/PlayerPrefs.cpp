/*
 * Forwards each call to a single PreferenceStore that Store() finds or opens. The data folder is
 * looked up on every call, so a changed folder takes effect at the next get or set.
 */
#include "Engine/persist/PlayerPrefs.h"

#include <memory>

#include "Engine/persist/Application.h"

namespace engine::PlayerPrefs {

PreferenceStore& Store() {
    static std::unique_ptr<PreferenceStore> store;  // the platform's store is process-wide
    // An empty folder gives an empty path, which the store accepts: values can be set and read,
    // but Save returns false.
    const std::string folder = Application::persistentDataPath();
    // Without a data folder the store lives in memory only; its Save says so.
    std::filesystem::path file =
        folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / "PlayerPrefs.json";
    // The null test must come first, as the first call has no store to compare. Replacing the
    // store destroys the old one, so a reference from an earlier Store() call must not be kept
    // across a folder change.
    if (!store || store->file() != file) store = std::make_unique<PreferenceStore>(file);
    return *store;
}

void SetInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
}
int32_t GetInt(const std::string& key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
float GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
std::string GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void DeleteAll() {
    Store().DeleteAll();
}
bool Save() {
    return Store().Save();
}

}  // namespace engine::PlayerPrefs
