#include "Engine/persist/Application.h"

#include <system_error>

namespace engine::Application {

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder;  // process-wide, like the platform folder it stands for
    return folder;
}
}  // namespace

std::string persistentDataPath() {
    if (Folder().empty()) {
        std::error_code ec;
        auto temp = std::filesystem::temp_directory_path(ec);
        Folder() = (ec ? std::filesystem::path(".") : temp) / "tamsine-persistent";
    }
    return Folder().string();
}

void SetPersistentDataPath(const std::filesystem::path& path) {
    Folder() = path;
}

}  // namespace engine::Application
