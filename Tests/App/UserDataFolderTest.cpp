// Where the game keeps the player's data when no --data is given: under an absolute
// XDG_DATA_HOME, else under HOME, and never in a folder that an empty or relative XDG_DATA_HOME
// would make of the root or the working folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "App/HeadlessGameHost.h"
#include "App/WindowHost.h"
#include "Tests/testkit/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Sets HOME and XDG_DATA_HOME for the test and puts them back afterwards.
class UserDataFolder : public ::testing::Test {
protected:
    UserDataFolder() {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            _saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~UserDataFolder() override {
        for (auto& [name, value] : _saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    engine::test::TempFolder home;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(UserDataFolder, AnEmptyOrRelativeXdgDataHomeFallsBackToHome) {
    Set("HOME", home.path().string());
    for (const std::optional<std::string>& xdg :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/share")}) {
        SCOPED_TRACE(xdg ? "'" + *xdg + "'" : "unset");
        Set("XDG_DATA_HOME", xdg);
        EXPECT_EQ(WindowHost::UserDataFolder(), home / ".local/share/Tamsine/Tamsine");
        EXPECT_EQ(HeadlessGameHost().DefaultDataFolder(), home / ".local/share/Tamsine/Tamsine");
    }
    Set("XDG_DATA_HOME", (home / "xdg").string());
    EXPECT_EQ(WindowHost::UserDataFolder(), home / "xdg/Tamsine/Tamsine");
}

TEST_F(UserDataFolder, IsEmptyWhenNoFolderCanBeUsed) {
    // The run then says so and saves nothing, rather than choosing a folder of its own.
    Set("XDG_DATA_HOME", std::string());
    Set("HOME", std::string("/proc/self/no-home"));
    EXPECT_TRUE(WindowHost::UserDataFolder().empty());
}

}  // namespace
}  // namespace app
