#include "Engine/platform/sdl/NoFutileBusLaunch.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";

// Copies the value, as getenv's pointer may not survive a later setenv, and keeps unset apart from
// empty.
std::optional<std::string> Variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

bool RunnableIn(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / "dbus-launch";
    std::error_code ec;
    // The file test comes first because access with X_OK also succeeds on a folder that may be
    // searched. With the error code, a missing folder means no instead of an exception.
    return std::filesystem::is_regular_file(program, ec) && access(program.c_str(), X_OK) == 0;
}
}  // namespace

bool SessionBusLaunchIsFutile(const std::optional<std::string>& address,
                              const std::optional<std::string>& runtimeFolder, std::string_view pathList,
                              const std::filesystem::path& binFolder) {
    if (address && !address->empty()) return false;
    std::error_code ec;
    if (runtimeFolder && !runtimeFolder->empty() &&
        std::filesystem::exists(std::filesystem::path(*runtimeFolder) / "bus", ec))
        return false;
    if (RunnableIn(binFolder)) return false;
    // "/bin::/opt" is tried as "/bin", "." and "/opt"; an empty list still tries ".".
    for (size_t start = 0;;) {
        const size_t end = pathList.find(':', start);
        const std::string_view entry =
            pathList.substr(start, end == std::string_view::npos ? end : end - start);
        if (RunnableIn(entry.empty() ? std::filesystem::path(".") : std::filesystem::path(entry)))
            return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

NoFutileBusLaunch::NoFutileBusLaunch() {
#if defined(__linux__)
    const std::optional<std::string> path = Variable("PATH");
    if (SessionBusLaunchIsFutile(Variable(kAddress), Variable("XDG_RUNTIME_DIR"), path ? *path : ""))
        _set = setenv(kAddress, kStandIn, 0) == 0;
#endif
}

NoFutileBusLaunch::~NoFutileBusLaunch() {
#if defined(__linux__)
    if (_set) unsetenv(kAddress);
#endif
}

}  // namespace engine
