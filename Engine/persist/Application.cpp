/*
 * Finds the data folder on first request and remembers it for the whole process.
 * persistentDataPath returns the remembered folder and calls UserDataFolder only if none was set;
 * SetPersistentDataPath fills the same state directly, so a call made before the first read keeps
 * the per-user folder from being looked up or created.
 */
#include "Engine/persist/Application.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "Engine/core/Log.h"
#include "Engine/persist/AtomicWrite.h"
#include "Engine/persist/PersistentFiles.h"

namespace engine::Application {

namespace {

struct FolderState {
    std::filesystem::path folder;
    bool resolved = false;  // the per-user folder was looked for (and the error, if any, logged)
};

FolderState& State() {
    static FolderState state;  // process-wide, like the platform folder it stands for
    return state;
}

// An unset, empty or relative value gives an empty path, which the caller takes as absent; a
// relative one would make the folder depend on the working directory.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path();
}

}  // namespace

std::filesystem::path UserDataFolder(std::string& error) {
    std::filesystem::path base = AbsoluteEnv("XDG_DATA_HOME");
    if (base.empty()) {
        const std::filesystem::path home = AbsoluteEnv("HOME");
        if (home.empty()) {
            error = "no folder for saved data: HOME is not set to an absolute path";
            return {};
        }
        base = home / ".local" / "share";
    }
    const std::filesystem::path folder = base / "Tamsine" / "Tamsine";
    std::string why;
    if (!MakePrivateFolders(folder, why)) {
        error = "no folder for saved data: " + why;
        return {};
    }
    // An existing folder may still refuse writes, so a uniquely named file is made in it and
    // removed at once.
    std::filesystem::path probe;
    const int fd = atomic_write::CreateUniqueTemp(folder / "probe", atomic_write::kPrivate, probe, why);
    if (fd < 0) {
        error = "no folder for saved data: '" + folder.string() + "' is not writable (" + why + ")";
        return {};
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return folder;
}

std::string persistentDataPath() {
    FolderState& s = State();
    // The flag is set before the lookup, so a failed one is not repeated and its error is logged
    // once.
    if (s.folder.empty() && !s.resolved) {
        s.resolved = true;
        std::string error;
        s.folder = UserDataFolder(error);
        if (s.folder.empty()) Debug::LogError(error + "; nothing will be saved");
    }
    return s.folder.string();
}

void SetPersistentDataPath(const std::filesystem::path& path) {
    State().folder = path;
    State().resolved = true;
}

}  // namespace engine::Application
