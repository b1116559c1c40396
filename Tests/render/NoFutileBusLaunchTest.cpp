// The session bus is asked for without a launch that can only fail, and the environment is as it
// was afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "DisplayDrivers.h"
#include "Engine/platform/sdl/NoFutileBusLaunch.h"
#include "Engine/platform/sdl/SdlWindow.h"
#include "OutputDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A scratch tree: bin/ (the system's folder), path1/, path2/, run/ (the runtime folder).
class BusFolders : public ::testing::Test {
protected:
    // Also called in the middle of a test to get an empty tree again, hence the removal first: a
    // launcher from the previous case, or files from a run that was cut off, would change the
    // answer.
    void SetUp() override {
        fs::remove_all(_root);
        for (const char* sub : {"bin", "path1", "path2", "run"})
            fs::create_directories(_root / sub);
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path At(const char* sub) const { return _root / sub; }
    // The temporary stream closes at the end of its statement, so the script is complete before
    // its mode is set. The mode needs its own chmod because a stream creates files without execute
    // permission.
    static void Program(const fs::path& file, mode_t mode) {
        std::ofstream(file) << "#!/bin/sh\nexit 1\n";
        chmod(file.c_str(), mode);
    }
    // Joined by a colon as in PATH. The bin folder is left out on purpose: the tests pass it as a
    // separate argument, so a launcher there has to be found without help from the list.
    std::string PathList() const { return At("path1").string() + ":" + At("path2").string(); }

private:
    // A folder of each test's own: the suite runs tests side by side.
    fs::path _root = test::OutputDir() /
                     (std::string("bus-folders-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(BusFolders, FutileOnlyWithoutAddressSocketOrLauncher) {
    const std::optional<std::string> none;
    const std::string run = At("run").string();
    // The base case: the run folder exists but holds no bus, and none of the three program folders
    // has a launcher.
    EXPECT_TRUE(SessionBusLaunchIsFutile(none, run, PathList(), At("bin")));
    EXPECT_TRUE(SessionBusLaunchIsFutile(std::string(), none, PathList(), At("bin"))) << "an empty address";
    // A named address settles it alone, although there is still no socket in the run folder and no
    // launcher.
    EXPECT_FALSE(
        SessionBusLaunchIsFutile(std::string("unix:path=/run/user/1000/bus"), run, PathList(), At("bin")));

    // An ordinary empty file is enough here, so the expected answer depends on the name being
    // present and not on a real socket.
    std::ofstream(At("run") / "bus") << "";  // the bus's socket stands in the runtime folder
    EXPECT_FALSE(SessionBusLaunchIsFutile(none, run, PathList(), At("bin")));
    // The bus file is still there, but without a runtime folder nothing leads to it and the answer
    // turns back to futile.
    EXPECT_TRUE(SessionBusLaunchIsFutile(none, none, PathList(), At("bin"))) << "no runtime folder named";
}

TEST_F(BusFolders, AnyRunnableLauncherOnTheWayMakesTheLaunchWorthTrying) {
    const std::optional<std::string> none;
    struct Case {
        const char* folder;
        mode_t mode;
        bool futile;
    };
    // The first three cases put a runnable launcher in one folder at a time, path2 showing that
    // the search goes past the first entry of the list. The last puts a file with mode 0644 in
    // path2: it has the right name but no execute bit, so the launch stays futile.
    for (const Case& c : {Case{"bin", 0755, false}, Case{"path1", 0755, false}, Case{"path2", 0755, false},
                          Case{"path2", 0644, true}}) {
        SetUp();
        Program(At(c.folder) / "dbus-launch", c.mode);
        EXPECT_EQ(SessionBusLaunchIsFutile(none, none, PathList(), At("bin")), c.futile)
            << c.folder << " mode " << std::oct << c.mode;
    }
    SetUp();
    // Folders normally carry execute bits too, so a test of permissions alone would take this one
    // for a launcher.
    fs::create_directories(At("path1") / "dbus-launch");  // a folder of that name runs nothing
    EXPECT_TRUE(SessionBusLaunchIsFutile(none, none, PathList(), At("bin")));
}

// Each test starts with the address and PATH as named, and leaves the runner's own behind.
class BusAddress : public ::testing::TestWithParam<std::optional<std::string>> {
protected:
    void SetUp() override {
        // No launcher anywhere on this PATH: the launch would be futile.
        setenv("PATH", (test::OutputDir() / "no-such-folder").c_str(), 1);
        Put("DBUS_SESSION_BUS_ADDRESS", GetParam());
        Put("XDG_RUNTIME_DIR", std::nullopt);
    }
    void TearDown() override {
        Put("PATH", _path);
        Put("DBUS_SESSION_BUS_ADDRESS", _address);
        Put("XDG_RUNTIME_DIR", _runtime);
    }
    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    }
    // A launcher in the system's folder counts even when PATH does not lead there, so the PATH set
    // above cannot hide an installed one.
    bool launcherInstalled() const { return fs::exists("/usr/bin/dbus-launch"); }

private:
    // All three are read during construction, before SetUp changes them. An unset variable is kept
    // as nullopt and unset again by TearDown, not left as an empty string.
    std::optional<std::string> _path = Get("PATH"), _address = Get("DBUS_SESSION_BUS_ADDRESS"),
                               _runtime = Get("XDG_RUNTIME_DIR");
};

TEST_P(BusAddress, StandInWhileAliveOnlyWhenTheLaunchIsFutileThenAsBefore) {
    if (launcherInstalled()) GTEST_SKIP() << "dbus-launch is installed here: the launch may work";
    const std::optional<std::string> before = GetParam();
    {
        NoFutileBusLaunch guard;
        // For the named parameter no socket need exist at /tmp/no-such-bus: having an address is
        // enough for the guard to keep out.
        EXPECT_EQ(guard.inPlace(), !before.has_value());
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"),
                  before ? before : std::optional<std::string>(NoFutileBusLaunch::kStandIn));
    }
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), before);
}

TEST_P(BusAddress, OpeningTheWindowLeavesTheEnvironmentAsItWas) {
    SdlWindow window;
    const bool opened = window.Open("Tamsine bus test", 90, 160);
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), GetParam());
    if (!opened) GTEST_SKIP() << "no display";
    test::PinDisplayDriverLibraries();
    window.Close();
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Unset, BusAddress, ::testing::Values(std::nullopt));
INSTANTIATE_TEST_SUITE_P(Named, BusAddress,
                         ::testing::Values(std::optional<std::string>("unix:path=/tmp/no-such-bus")));

}  // namespace
}  // namespace engine
