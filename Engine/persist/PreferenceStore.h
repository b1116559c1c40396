#pragma once
// A key-value store of 32-bit integers, 32-bit floats and strings, kept in one file. Each key
// holds one value of one kind; a getter of another kind sees the default. Save writes the file
// atomically; an unreadable or corrupt file gives one error line and an empty store.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "Engine/persist/PersistentFiles.h"

namespace engine {

class PreferenceStore {
public:
    // Reads `file`; a missing file is an empty store.
    explicit PreferenceStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return _file; }

    void SetInt(const std::string& key, int32_t value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const { return Get(key, defaultValue); }
    float GetFloat(const std::string& key, float defaultValue = 0) const { return Get(key, defaultValue); }
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const {
        return Get(key, defaultValue);
    }
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    size_t size() const { return _values.size(); }

    // Writes the store when it changed since the last save; false (and one error line) when the
    // file cannot be written, in which case the file keeps its previous content.
    bool Save();

    // The rename step of the atomic write, for fault tests.
    void SetRenameFunction(RenameFunction rename) { _rename = std::move(rename); }

private:
    using Value = std::variant<int32_t, float, std::string>;
    template <class T>
    void Set(const std::string& key, T value) {
        auto it = _values.find(key);
        if (it != _values.end() && std::holds_alternative<T>(it->second) && std::get<T>(it->second) == value)
            return;
        _values[key] = std::move(value);
        _dirty = true;
    }
    template <class T>
    T Get(const std::string& key, const T& defaultValue) const {
        auto it = _values.find(key);
        if (it == _values.end() || !std::holds_alternative<T>(it->second)) return defaultValue;
        return std::get<T>(it->second);
    }
    void Load();

    std::filesystem::path _file;
    std::map<std::string, Value> _values;
    bool _dirty = false;
    RenameFunction _rename = RenameFile;
};

}  // namespace engine
