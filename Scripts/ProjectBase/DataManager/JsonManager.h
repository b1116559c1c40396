#pragma once
// Objects as JSON files in the persistent data folder, one file per name: the folder, "/", the
// name, ".json". A name may name subfolders ("saves/slot1"); one that climbs out of the folder
// ("../x") is refused. Files are written whole through a temporary file and a rename, so a crash
// leaves the old file or the new one.
//
//     JsonManager::Instance().SaveJson(progress, "progress");
//     auto p = JsonManager::Instance().LoadJson<Progress>("progress");   // a default when absent
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/persist/Json.h"
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class JsonManager : public SingletonBase<JsonManager> {
public:
    // Writes `data` pretty printed, replacing the file; its before-serialisation hooks run.
    template <class T>
    void SaveJson(T& data, const std::string& fileName) {
        auto path = PathFor(fileName);
        if (!path) return;
        std::string problem;
        std::string text = ToJson(data, true, &problem);
        if (!problem.empty()) Debug::LogError("JsonManager: '" + fileName + "': " + problem);
        WriteText(*path, text);
    }
    // A const object is written from a copy, so that its hooks have something to change.
    template <class T>
    void SaveJson(const T& data, const std::string& fileName) {
        T copy = data;
        SaveJson(copy, fileName);
    }

    // The object in the file; a new default T when there is no file or it cannot be read.
    template <class T>
    T LoadJson(const std::string& fileName) {
        auto path = PathFor(fileName);
        if (!path) return T{};
        std::optional<std::string> text = ReadText(*path);
        if (!text) return T{};
        T data{};
        if (JsonResult r = FromJsonOverwrite(*text, data); !r) {
            Debug::LogError("JsonManager: '" + path->string() + "' is not a valid " +
                            std::string(TypeOf<T>().name) + " (" + r.error + "); a default one is used");
            return T{};
        }
        return data;
    }

    // Removes the file if there is one.
    void DeletJson(const std::string& fileName);

    // The file for `fileName`, or nothing (and an error line) when the name leaves the folder.
    static std::optional<std::filesystem::path> PathFor(const std::string& fileName);

private:
    static void WriteText(const std::filesystem::path& path, std::string_view text);
    // The file's text; nothing when there is no file (silently) or it cannot be read (an error line).
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
};

}  // namespace game
