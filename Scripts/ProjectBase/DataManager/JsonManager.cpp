#include "ProjectBase/DataManager/JsonManager.h"

#include "Engine/persist/Application.h"
#include "Engine/persist/PersistentFiles.h"
#include "Engine/persist/SaveFailures.h"

namespace game {

namespace {

// True when a segment of the name, between '/' or '\\', is "..": such a name would reach files
// outside the persistent data folder.
bool ClimbsOut(std::string_view name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> JsonManager::PathFor(const std::string& fileName) {
    if (ClimbsOut(fileName)) {
        Debug::LogError("JsonManager: the file name '" + fileName +
                        "' leads out of the persistent data folder; refused");
        return std::nullopt;
    }
    const std::string folder = Application::persistentDataPath();
    if (folder.empty()) return std::nullopt;  // no folder for saved data (said once, at boot)
    return std::filesystem::path(folder + "/" + fileName + ".json");
}

void JsonManager::WriteText(const std::filesystem::path& path, std::string_view text) {
    std::string error;
    if (!PersistentFiles::WriteAllText(path, text, &error))
        ReportFailedSave("JsonManager: '" + path.string() + "' was not written: " + error, error);
}

std::optional<std::string> JsonManager::ReadText(const std::filesystem::path& path) {
    if (!PersistentFiles::Exists(path)) {
        std::error_code ec;
        // A folder (or anything else) standing under the file's name cannot be read as one.
        if (std::filesystem::exists(path, ec))
            Debug::LogError("JsonManager: '" + path.string() + "' is not a file; a default object is used");
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = PersistentFiles::ReadAllText(path, &error);
    if (!text)
        Debug::LogError("JsonManager: '" + path.string() + "' cannot be read (" + error +
                        "); a default object is used");
    return text;
}

void JsonManager::DeletJson(const std::string& fileName) {
    auto path = PathFor(fileName);
    if (!path || !PersistentFiles::Exists(*path)) return;
    std::string error;
    if (!PersistentFiles::Delete(*path, &error)) Debug::LogError("JsonManager: " + error);
}

}  // namespace game
