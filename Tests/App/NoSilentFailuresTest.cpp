// The game as a user runs it, where something cannot be done: no display, a full disk, an
// analysis that cannot be played, no home folder. Each says so and ends with a code that says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Tests/testkit/BadAudioFiles.h"
#include "Tests/testkit/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `prefix` goes before the command (environment changes, ulimit); `args` after the executable.
RunResult Tamsine(const engine::test::TempFolder& folder, const std::string& prefix,
                  const std::string& args) {
    const fs::path out = folder / "stdout.txt", err = folder / "stderr.txt";
    const std::string cmd = "sh -c \"" + prefix + " exec '" + TAMSINE_EXECUTABLE + "' " + args + "\" > '" +
                            out.string() + "' 2> '" + err.string() + "'";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NoSilentFailures, AWindowWithoutADisplaySaysSoAndExitsWithOne) {
    engine::test::TempFolder folder;
    const RunResult r =
        Tamsine(folder, "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; SDL_AUDIODRIVER=dummy",
                "--seconds 1 --data '" + (folder / "data").string() + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("no display to show a window on"), std::string::npos) << r.err;
}

TEST(NoSilentFailures, ALogThatCannotBeWrittenWholeIsReported) {
    engine::test::TempFolder folder;
    const RunResult r = Tamsine(
        folder, "",
        "--headless --scene Game --seconds 1 --log /dev/full --data '" + (folder / "data").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the log file '/dev/full' could not be written whole"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("summary: "), std::string::npos);  // the run itself went on to its end
}

TEST(NoSilentFailures, OnAFullDiskNeitherScreenshotNorLogLeavesAPart) {
    engine::test::TempFolder folder;
    fs::create_directories(folder / "out");
    // The process may write 8 KB more, as a nearly full disk would let it: the picture needs more.
    const RunResult r =
        Tamsine(folder, "trap '' XFSZ; ulimit -f 8;",
                "--headless --scene Game --seconds 2 --screenshot 1:'" + (folder / "out/shot.png").string() +
                    "' --log '" + (folder / "out/log.txt").string() + "' --data '" +
                    (folder / "data").string() + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write the screenshot"), std::string::npos) << r.err;
    // The log was small enough to be written whole; the picture left nothing, not even a temporary.
    EXPECT_EQ(NamesIn(folder / "out"), std::vector<std::string>{"log.txt"});
    EXPECT_NE(ReadAll(folder / "out/log.txt").find("Cannot write"), std::string::npos);
}

// Saved data bigger than the disk has room left for: its next version cannot be written whole.
std::string ABigScoreBook() {
    std::string text = "{\"version\": 1, \"records\": [";
    for (int i = 0; i < 60; ++i) {
        if (i > 0) text += ",";
        text +=
            "{\"song\": \"song-" + std::to_string(i) +
            "\", \"difficulty\": \"Normal\", \"mode\": \"classic\", \"score\": " + std::to_string(100 + i) +
            ", \"accuracy\": 90.5, \"maxCombo\": 12, \"rank\": \"A\", \"plays\": 3}";
    }
    return text + "]}";
}
std::string ABigPreferenceStore() {
    std::string text = "{\"ints\": {}, \"floats\": {}, \"strings\": {";
    for (int i = 0; i < 150; ++i)
        text += (i > 0 ? ", \"kept." : "\"kept.") + std::to_string(i) +
                "\": \"a value the player saved earlier\"";
    return text + "}}";
}

// The disk takes only a few KB more per file, less than the new version of the file saved: the
// player is told which file and why, the run fails, the old file stands and no temporary is left.
TEST(NoSilentFailures, ScoresOrSettingsThatCannotBeSavedAreReportedAndTheOldFileStands) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* args;
        const char* file;
        std::string old;
        const char* outcome;
    };
    const Case cases[] = {
        // Ten misses without a press: the failed run is counted in the score book.
        {"a score, headless", "", "--headless --scene Game", "scores.json", ABigScoreBook(),
         "outcome=failed"},
        // The settings panel saves the settings when it opens and at every step.
        {"the settings, in a window", "SDL_AUDIODRIVER=dummy",
         "--seconds 5 --click StartBtn@0.5 --click SettingsBtn@2 --click PlusBtn@3.5", "PlayerPrefs.json",
         ABigPreferenceStore(), "outcome=running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempFolder folder;
        fs::create_directories(folder / "data");
        const fs::path file = folder / "data" / c.file;
        folder.Write(std::string("data/") + c.file, c.old);
        const RunResult r =
            Tamsine(folder, std::string("trap '' XFSZ; ulimit -f 8; ") + c.prefix,
                    std::string(c.args) + " --log /dev/null --data '" + (folder / "data").string() + "'");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("not saved: cannot write '" + file.string() + "': File too large"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.out.find(std::string("summary: ") + c.outcome), std::string::npos) << r.out;
        EXPECT_EQ(ReadAll(file), c.old);
        EXPECT_EQ(NamesIn(folder / "data"), std::vector<std::string>{c.file});
    }
}

TEST(NoSilentFailures, ARefusedAnalysisEndsTheHeadlessRunWithTwo) {
    engine::test::TempFolder folder;
    folder.Write("same.json", R"({"tempo": 120, "beats": [{"time": 1}, {"time": 1}], "audio_duration": 3})");
    const RunResult r = Tamsine(folder, "",
                                "--headless --scene Game --analysis '" + (folder / "same.json").string() +
                                    "' --log /dev/null --data '" + (folder / "data").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("summary: outcome=refused"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("beats out of order at index 1"), std::string::npos) << r.err;
}

TEST(NoSilentFailures, ASongOutsideTheLimitsIsRefusedWithItsNameAndTheReason) {
    engine::test::TempFolder folder;
    const auto bytes = engine::test::MadeWav(1, 1, 2);
    folder.Write("one-hertz.wav", std::string(bytes.begin(), bytes.end()));
    const RunResult r = Tamsine(folder, "",
                                "--headless --scene Game --song '" + (folder / "one-hertz.wav").string() +
                                    "' --log /dev/null --data '" + (folder / "data").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("one-hertz.wav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("its sample rate of 1 Hz is outside 8000-384000 Hz"), std::string::npos) << r.err;
}

TEST(NoSilentFailures, AnUnusableHomeIsSaidAndNothingLandsInTheSharedTempFolder) {
    engine::test::TempFolder folder;
    folder.Write("home", "a file, not a folder");
    const RunResult r = Tamsine(folder,
                                "unset XDG_DATA_HOME; HOME='" + (folder / "home").string() + "' TMPDIR='" +
                                    (folder / "tmp").string() + "'",
                                "--headless --seconds 1 --log /dev/null");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("no folder for saved data"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing will be saved"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(folder / "tmp"));
}

}  // namespace
}  // namespace app
