#pragma once
// The game-facing preference store: one store for the process, in the persistent data folder's
// "PlayerPrefs.json". Changes reach the file on Save (and only then).
#include <cstdint>
#include <string>

#include "Engine/persist/PreferenceStore.h"

namespace engine::PlayerPrefs {

void SetInt(const std::string& key, int32_t value);
int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
void SetFloat(const std::string& key, float value);
float GetFloat(const std::string& key, float defaultValue = 0);
void SetString(const std::string& key, const std::string& value);
std::string GetString(const std::string& key, const std::string& defaultValue = {});
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the store to its file; false when that failed (the error is in the log).
bool Save();

// The store behind these calls, opened from the persistent data folder on first use and opened
// again when that folder changes (unsaved changes of the old folder's store are dropped).
PreferenceStore& Store();

}  // namespace engine::PlayerPrefs
