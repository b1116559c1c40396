/*
 * Runs the whole game without a window and checks what a caller can observe: exit code, printed
 * summary, error text, active scene and files written. Some tests make one RunGame call; others
 * step a GameRun by hand, where Boot comes first, Frame repeats until it returns false, and Finish
 * then prints the summary and gives the exit code. Options carry the scripted input and
 * screenshots, timed in seconds of the run. Logs and game data go to a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "App/HeadlessGameHost.h"
#include "App/RunGame.h"
#include "Engine/persist/Application.h"
#include "Engine/render/TextureLoader.h"
#include "Tests/testkit/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::test::TempFolder;

const fs::path kAssets = fs::path(TAMSINE_SOURCE_DIR) / "Assets";

struct RunGameTest : ::testing::Test {
    // A fixed seed keeps runs repeatable. Without a scene the option stays unset, and the game
    // then opens on its Start scene.
    Options Headless(std::optional<std::string> scene = std::nullopt) {
        Options o;
        o.headless = true;
        o.scene = std::move(scene);
        o.seed = 7;
        o.logPath = (dir / "log.txt").string();
        o.dataPath = (dir / "data").string();
        return o;
    }
    // A whole headless run, its exit code and what it wrote on standard error.
    struct Ran {
        int code;
        std::string err;
    };
    // Standard output is captured only to keep the summary out of the test's own output; its text
    // is thrown away.
    Ran RunCapturingErrors(const Options& o) {
        HeadlessGameHost host;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = RunGame(host, o, kAssets);
        ::testing::internal::GetCapturedStdout();
        return {code, ::testing::internal::GetCapturedStderr()};
    }
    TempFolder dir;
};

TEST_F(RunGameTest, AHeadlessAutoplayRunWinsPrintsItsSummaryAndKeepsDataWhereToldTo) {
    Options o = Headless("Game");
    o.autoplay = true;
    HeadlessGameHost host;
    ::testing::internal::CaptureStdout();
    const int code = RunGame(host, o, kAssets);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("summary: outcome=won score=133 misses=0 "), std::string::npos) << out;
    // The data path is global to the process, so it can still be read after RunGame has returned.
    EXPECT_EQ(fs::path(engine::Application::persistentDataPath()), dir / "data");
    EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST_F(RunGameTest, ARunNobodyWatchesEndsAfterItsOutcomeAWatchedOneWhenClosed) {
    // Without presses the tenth miss fails the run about 18.5 s in.
    HeadlessGameHost headless;
    GameRun run(headless, Headless("Game"), kAssets);
    ASSERT_TRUE(run.Boot());
    // Nobody watches a headless run and no length is set, so Frame itself must return false some
    // time after the outcome.
    while (run.Frame()) {
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run.Finish(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("outcome=failed"), std::string::npos) << out;
    const long long failedAfter = run.frames();
    // At 60 frames a second the bounds are 1080 and 1380 frames. A fail at 18.5 s falls near frame
    // 1110, which leaves up to about 4.5 s for the run to wind down.
    EXPECT_GT(failedAfter, 18 * 60);
    EXPECT_LT(failedAfter, 23 * 60);

    // The same run watched by a player goes on past the outcome until the game is closed.
    struct Watched : HeadlessGameHost {
        // This is the one answer that makes the run count as watched; the rest of the host stays
        // headless.
        bool showsFrames() const override { return true; }
        bool PumpEvents(engine::World& world) override {
            // The count goes up before the comparison, so the first closeAfter calls pass and the
            // next one closes the game without reaching the base class.
            return ++pumped <= closeAfter && HeadlessGameHost::PumpEvents(world);
        }
        long long pumped = 0, closeAfter = 0;
    } watched;
    // Two seconds more than the unwatched run needed, so ending at the outcome would give too few
    // frames.
    watched.closeAfter = failedAfter + 120;
    GameRun watchedRun(watched, Headless("Game"), kAssets);
    ASSERT_TRUE(watchedRun.Boot());
    while (watchedRun.Frame()) {
    }
    // Equality holds because the frame in which the host reports the close is not counted.
    EXPECT_EQ(watchedRun.frames(), failedAfter + 120);
}

// One way of pressing the start button: add writes the click or key into the options before the
// run is made. A plain function pointer is enough, as the lambdas capture nothing.
struct ScriptedInput {
    const char* name;
    void (*add)(Options&);
};

TEST_F(RunGameTest, TheSummaryTellsOfTheRunARetryStarted) {
    // Without presses the run fails about 18.5 s in; R at 20 s starts it again.
    Options o = Headless("Game");
    // Stops two seconds after the retry, too early for a new miss. The failed run had ten misses,
    // so misses=0 and outcome=running can only describe the second run.
    o.seconds = 22.0;
    o.keys.push_back({"r", 20.0});
    HeadlessGameHost host;
    GameRun run(host, o, kAssets);
    ASSERT_TRUE(run.Boot());
    while (run.Frame()) {
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run.Finish(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("summary: outcome=running score=0 misses=0 "), std::string::npos) << out;
}

TEST_F(RunGameTest, AScriptedClickOrKeyPressReachesTheStartButtonAtItsTime) {
    const ScriptedInput cases[] = {
        {"click",
         [](Options& o) {
             o.clicks.push_back({"StartBtn", 0.5});
         }},
        {"key",
         [](Options& o) {
             o.keys.push_back({"return", 0.5});
         }},
    };
    for (const ScriptedInput& c : cases) {
        Options o = Headless();
        c.add(o);
        HeadlessGameHost host;
        GameRun run(host, o, kAssets);
        ASSERT_TRUE(run.Boot()) << c.name;
        ASSERT_EQ(run.world().activeScene().name, "Start") << c.name;
        // Stops just short of the input at 0.5 s, to show that the scene does not change early.
        // The second loop continues the same run and gives the change a second to happen.
        while (host.Now() < 0.45 && run.Frame()) {
        }
        EXPECT_EQ(run.world().activeScene().name, "Start") << c.name;
        while (host.Now() < 1.5 && run.Frame()) {
        }
        EXPECT_EQ(run.world().activeScene().name, "Tamsine") << c.name;
    }
}

TEST_F(RunGameTest, AScreenshotIsWrittenAndOneThatCannotBeIsReported) {
    // A plain file now holds this name, so no path beneath it can be created and the second
    // screenshot must fail.
    dir.Write("taken", "a file, not a folder");
    Options o = Headless();
    o.seconds = 1.0;
    o.screenshots.push_back({0.5, (dir / "shot.png").string()});
    o.screenshots.push_back({0.6, (dir / "taken" / "shot.png").string()});
    const auto [code, err] = RunCapturingErrors(o);
    // A screenshot that cannot be written is reported, the run goes on, and ends with code 1.
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("cannot write the screenshot"), std::string::npos) << err;
    auto tex = engine::LoadTextureFromFile(dir / "shot.png");
    ASSERT_TRUE(tex);
    // The picture has the full portrait size although no window was opened.
    EXPECT_EQ(tex->width, 1080);
    EXPECT_EQ(tex->height, 1920);
}

TEST_F(RunGameTest, AScreenshotAskedForAfterTheRunsEndIsReported) {
    Options o = Headless();
    o.seconds = 1.0;
    o.screenshots.push_back({0.5, (dir / "shot.png").string()});
    // Lies far past the run's end at 1 s, so its moment never comes.
    o.screenshots.push_back({40.0, (dir / "late.png").string()});
    const auto [code, err] = RunCapturingErrors(o);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("late.png' at 40 s was not taken: the run ended at"), std::string::npos) << err;
    // Only the screenshot that was missed may be named in the errors.
    EXPECT_EQ(err.find("shot.png"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_FALSE(fs::exists(dir / "late.png"));
}

TEST_F(RunGameTest, ADataFolderThatIsAFileStopsTheRunBeforeBoot) {
    dir.Write("taken", "a file, not a folder");
    Options o = Headless();
    o.dataPath = (dir / "taken").string();
    HeadlessGameHost host;
    ::testing::internal::CaptureStderr();
    GameRun run(host, o, kAssets);
    EXPECT_FALSE(run.Boot());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_NE(err.find("cannot use the data folder"), std::string::npos) << err;
    // After a failed Boot, Frame returns false at once, so the usual loop would end without
    // running a frame.
    EXPECT_FALSE(run.Frame());
}

}  // namespace
}  // namespace app
