#pragma once
// The application's persistent data folder: writable, kept across runs, the user's alone. A host
// may set it at boot (`--data DIR`, a test's folder); otherwise it is the per-user folder. There is
// no fallback to a shared temp folder: without a usable per-user folder, saving is refused with
// one error line that says why, and the game goes on.
#include <filesystem>
#include <string>

namespace engine::Application {

// The folder set by SetPersistentDataPath, else the per-user folder; empty when there is none.
std::string persistentDataPath();
// Later reads of the preference store come from the new folder.
void SetPersistentDataPath(const std::filesystem::path& path);

// The per-user folder, $XDG_DATA_HOME/Tamsine/Tamsine or else $HOME/.local/share/Tamsine/Tamsine
// (where the window's platform layer keeps it too), made with mode 0700 and checked by writing a
// file into it. Empty, with `error` set, when HOME is unset or the folder cannot be made or written.
std::filesystem::path UserDataFolder(std::string& error);

}  // namespace engine::Application
