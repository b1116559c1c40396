// Where a run's log goes: a window run keeps all of it in the data folder and shows only
// warnings and errors on the terminal; --verbose shows everything; headless runs print as ever.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "App/RunCommon.h"
#include "Engine/persist/Application.h"
#include "Tests/testkit/TempFolder.h"

namespace app {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Routing : ::testing::Test {
    Routing() : previous(engine::Application::persistentDataPath()) {
        engine::Application::SetPersistentDataPath(data.path());
    }
    ~Routing() override { engine::Application::SetPersistentDataPath(previous); }
    engine::test::TempFolder data;
    std::string previous;
    engine::World world;
};

TEST_F(Routing, AWindowRunKeepsEveryLineInTheDataFolderAndEchoesNone) {
    Options o;  // a window run: not headless, no --log
    std::unique_ptr<LogFile> file;
    ASSERT_TRUE(RouteLog(world, o, file));
    EXPECT_FALSE(world.log().echoToConsole);
    world.log().Write(engine::LogLevel::Info, "an info line");
    world.log().Write(engine::LogLevel::Warning, "a warning line");
    file.reset();  // flushes and closes
    EXPECT_EQ(WindowLogPath(), (data.path() / "tamsine.log").string());
    const std::string text = ReadAll(WindowLogPath());
    EXPECT_NE(text.find("an info line"), std::string::npos);
    EXPECT_NE(text.find("a warning line"), std::string::npos);
}

TEST_F(Routing, VerboseEchoesEverythingAndHeadlessPrintsAsBefore) {
    struct Case {
        bool headless, verbose, echo, logFile;
    };
    for (Case c : {Case{false, true, true, true}, Case{true, false, true, false}}) {
        engine::World w;
        Options o;
        o.headless = c.headless;
        o.verbose = c.verbose;
        std::unique_ptr<LogFile> file;
        ASSERT_TRUE(RouteLog(w, o, file));
        EXPECT_EQ(w.log().echoToConsole, c.echo);
        EXPECT_EQ(file != nullptr, c.logFile);
    }
}

TEST(OptionsVerbose, IsParsed) {
    EXPECT_TRUE(ParseOptions({"--verbose"}).options.verbose);
    EXPECT_FALSE(ParseOptions({}).options.verbose);
}

}  // namespace
}  // namespace app
