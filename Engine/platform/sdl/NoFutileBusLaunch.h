#pragma once
// While one lives, D-Bus in this process does not try to launch a session bus that cannot be
// launched.
//
// Starting SDL's video connects to the D-Bus session bus. With no bus address in the environment
// and no bus socket in the runtime folder, libdbus forks a child to run dbus-launch. Where
// dbus-launch is not installed (a bare X server, a container) the child can only fail: the
// connection fails, SDL goes on without the bus, and the fork has made every page the game wrote
// so far copy-on-write, each to be faulted in again on its next write. This skips just that fork;
// the bus is missing afterwards exactly as it would have been.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whether asking for the session bus can only end in a futile launch: no bus address, no bus
// socket at `runtimeFolder`/bus, and no dbus-launch in `binFolder` or any folder of `pathList`
// (an empty entry is the working folder, as for a program run by name).
bool SessionBusLaunchIsFutile(const std::optional<std::string>& address,
                              const std::optional<std::string>& runtimeFolder, std::string_view pathList,
                              const std::filesystem::path& binFolder = "/usr/bin");

class NoFutileBusLaunch {
public:
    NoFutileBusLaunch();
    ~NoFutileBusLaunch();
    NoFutileBusLaunch(const NoFutileBusLaunch&) = delete;
    NoFutileBusLaunch& operator=(const NoFutileBusLaunch&) = delete;

    // Whether this one stood in a bus address that no connection is tried to.
    bool inPlace() const { return _set; }

    // The stand-in address: libdbus refuses it at once, as an address it has no transport for.
    static constexpr const char* kStandIn = "disabled:";

private:
    bool _set = false;
};

}  // namespace engine
