#pragma once
// The application's persistent data folder: writable, kept across runs. The host sets it at boot
// (a per-user folder on desktop); until then it is a folder under the system's temp directory.
#include <filesystem>
#include <string>

namespace engine::Application {

std::string persistentDataPath();
// Later reads of the preference store come from the new folder.
void SetPersistentDataPath(const std::filesystem::path& path);

}  // namespace engine::Application
