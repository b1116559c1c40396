// `tamsine analyze` as a user runs it: options, output to a file or to standard output, failures.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "App/AnalyzeCommand.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace engine::analysis {
namespace {

using namespace tamsine::testaudio;

// What one run leaves behind: its exit code and the text it wrote to each of the two streams it
// was handed.
struct CommandRun {
    int code = 0;
    std::string out;
    std::string err;
};

// Runs the command inside the test process, with "analyze" as the first argument. The list is
// taken by value because argv needs writable characters that live until the call returns.
CommandRun Analyze(std::vector<std::string> args) {
    args.insert(args.begin(), "analyze");
    std::vector<char*> argv;
    // Pointers are collected only after the insert above, which may move the strings and leave
    // earlier pointers dangling.
    for (std::string& a : args)
        argv.push_back(a.data());
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.code = app::RunAnalyzeCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Binary mode keeps line endings as written, so comparisons are byte for byte. A file that cannot
// be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Listing
// the whole folder also exposes a leftover whose name the test could not predict.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a folder of its own holding a twelve-second stereo song at 110 beats per minute.
class AnalyzeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without its song.
        ASSERT_TRUE(
            WriteSong(_folder / "song.wav", kWav16, 44100, 2, 12.0, Groove(SteadyBeats(110.0, 12.0))));
    }
    TempFolder _folder;
};

TEST_F(AnalyzeCommand, WritesJsonToStandardOutputWithoutOutputOption) {
    const CommandRun run = Analyze({(_folder / "song.wav").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_NEAR(doc["tempo"].get<double>(), 110.0, 1.0);
    EXPECT_NEAR(doc["audio_duration"].get<double>(), 12.0, 1e-3);
    // Twelve seconds at 110 beats per minute hold about 22 beats; a floor of 15 tolerates some
    // that the analysis does not report.
    EXPECT_GE(doc["beats"].size(), 15u);
}

TEST_F(AnalyzeCommand, WritesTheSameJsonToTheOutputFileAndNothingElse) {
    const CommandRun toStdout = Analyze({(_folder / "song.wav").string()});
    const CommandRun toFile =
        Analyze({(_folder / "song.wav").string(), "-o", (_folder / "song.json").string()});
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    // The two texts come from separate analyses, so this also requires the same input to give
    // identical output each time.
    EXPECT_EQ(ReadAll(_folder / "song.json"), toStdout.out);
    EXPECT_EQ(Names(_folder.Path()), (std::vector<std::string>{"song.json", "song.wav"}));
}

// The output file exists beforehand with known text, which shows whether a failing run truncates
// or replaces it.
TEST_F(AnalyzeCommand, AFailedAnalysisLeavesTheOutputUntouched) {
    WriteText(_folder / "old.json", "{\"previous\": true}");
    WriteAudio(_folder / "silence.wav", kWav16, 44100, 1, 44100,
               [](std::int64_t, std::span<float> out) { std::fill(out.begin(), out.end(), 0.0f); });
    const CommandRun run =
        Analyze({(_folder / "silence.wav").string(), "-o", (_folder / "old.json").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("silent"), std::string::npos) << run.err;
    // Exactly one newline means a one-line message, without the usage text that option errors
    // bring.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(ReadAll(_folder / "old.json"), "{\"previous\": true}");
    EXPECT_EQ(Names(_folder.Path()), (std::vector<std::string>{"old.json", "silence.wav", "song.wav"}));
}

// The parent folder of the output does not exist, so the analysis can succeed but its result has
// nowhere to go. The final listing shows that neither the folder nor a temporary was created.
TEST_F(AnalyzeCommand, AnUnwritableOutputFailsWithoutLeavingATemporary) {
    const CommandRun run =
        Analyze({(_folder / "song.wav").string(), "-o", (_folder / "no-folder" / "a.json").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_EQ(Names(_folder.Path()), (std::vector<std::string>{"song.wav"}));
}

TEST_F(AnalyzeCommand, ADamagedFileGivesOnlyTheCommandsOwnMessage) {
    // The explicit count is needed to get the zero bytes into the string, since a literal would
    // end at the first one.
    WriteText(_folder / "notes.mp3", std::string(4000, '\0') + "not an mp3 at all");
    ::testing::internal::CaptureStderr();
    // The command writes to the stream passed to it, so whatever lands in the captured process
    // stderr came from code that bypasses that stream, such as a decoder library.
    const CommandRun run = Analyze({(_folder / "notes.mp3").string()});
    const std::string decoderChatter = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("not a valid MP3 file"), std::string::npos) << run.err;
    // The file is present but unreadable as audio, and the message must not confuse that with a
    // missing one.
    EXPECT_EQ(run.err.find("does not exist"), std::string::npos) << run.err;
    EXPECT_EQ(decoderChatter, "");
}

// These use no fixture and create no a.wav, so the expected texts can only come from checking the
// arguments. Unlike a failed analysis, an option error also prints the usage.
TEST(AnalyzeCommandOptions, BadOptionsExitWithTwoAndSayWhy) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "no audio file"},
        {{"a.wav", "b.wav"}, "more than one audio file"},
        {{"a.wav", "-o"}, "needs a file name"},
        {{"a.wav", "-o", "x.json", "-o", "y.json"}, "given twice"},
        {{"a.wav", "--fast"}, "unknown option '--fast'"},
    };
    // The expected phrase or the actual error text is attached to the checks, as the loop alone
    // would not tell which case failed.
    for (const auto& c : cases) {
        const CommandRun run = Analyze(c.args);
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: tamsine analyze"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// Help that was asked for is a success: it exits with 0 and goes to the output stream, whereas the
// usage after a bad option goes to the error stream.
TEST(AnalyzeCommandOptions, HelpGoesToStandardOutput) {
    const CommandRun run = Analyze({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("usage: tamsine analyze AUDIO [-o OUT.json]"), std::string::npos);
}

}  // namespace
}  // namespace engine::analysis
