// Video starts without the compose table, and the process environment is as it was afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "DisplayDrivers.h"
#include "Engine/platform/sdl/EmptyComposeTable.h"
#include "Engine/platform/sdl/SdlWindow.h"

namespace engine {
namespace {

// Nullopt stands for an unset variable, so unset and set-but-empty stay different results. The
// value is copied because a later setenv or unsetenv may invalidate the pointer from getenv.
std::optional<std::string> ComposeFile() {
    const char* v = std::getenv("XCOMPOSEFILE");
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// Each test starts with the variable as named and leaves the runner's own value behind.
class ComposeVariable : public ::testing::TestWithParam<std::optional<std::string>> {
protected:
    void SetUp() override { Put(GetParam()); }
    void TearDown() override { Put(_runner); }
    static void Put(const std::optional<std::string>& v) {
        if (v)
            setenv("XCOMPOSEFILE", v->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
    }

private:
    // Read while the fixture is being constructed, which is before SetUp overwrites the variable;
    // TearDown relies on that order.
    std::optional<std::string> _runner = ComposeFile();
};

TEST_P(ComposeVariable, EmptyWhileAliveUnlessThePlayerNamedOneThenAsBefore) {
    const std::optional<std::string> before = GetParam();
    {
        // The inner block ends the object's life before the last check, which therefore sees what
        // its destructor left.
        EmptyComposeTable empty;
        EXPECT_EQ(empty.inPlace(), !before.has_value());
        EXPECT_EQ(ComposeFile(), before ? before : std::optional<std::string>("/dev/null"));
    }
    EXPECT_EQ(ComposeFile(), before);
}

TEST_P(ComposeVariable, OpeningTheWindowLeavesTheEnvironmentAsItWas) {
    SdlWindow window;
    const bool opened = window.Open("Tamsine compose test", 90, 160);
    // Checked ahead of the skip, so a machine without a display still tests that a failed Open
    // restores the variable.
    EXPECT_EQ(ComposeFile(), GetParam());
    if (!opened) GTEST_SKIP() << "no display";
    // Has to happen while the window is open, as only libraries loaded at that moment are found.
    test::PinDisplayDriverLibraries();
    window.Close();
    EXPECT_EQ(ComposeFile(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Unset, ComposeVariable, ::testing::Values(std::nullopt));
INSTANTIATE_TEST_SUITE_P(Named, ComposeVariable,
                         ::testing::Values(std::optional<std::string>("/tmp/my.XCompose")));

}  // namespace
}  // namespace engine
