// Files the analyser refuses before it sizes anything from their headers: the command says which
// file and why in one line and exits with 2, where it once aborted inside the transform.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "App/AnalyzeCommand.h"
#include "Engine/analysis/AnalyzeFile.h"
#include "Tests/analysis/TestAudioFiles.h"
#include "Tests/testkit/BadAudioFiles.h"

namespace engine::analysis {
namespace {

using namespace tamsine::testaudio;

// The stream is a temporary, so the file is flushed and closed when this statement ends, before
// the caller runs the command on it.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the command in this process with a two-entry argv that points into the local strings, which
// must therefore outlive the call. Standard output must stay empty, so a refusal speaks through
// err alone.
int RunCommand(const std::string& file, std::string& err) {
    std::string a0 = "analyze", a1 = file;
    char* argv[] = {a0.data(), a1.data()};
    std::ostringstream out, errStream;
    const int code = app::RunAnalyzeCommand(2, argv, out, errStream);
    err = errStream.str();
    EXPECT_TRUE(out.str().empty());
    return code;
}

TEST(RefusedAudio, HeadersOutsideTheLimitsAreRefusedByName) {
    TempFolder folder;
    // Each reason is only a fragment of the expected message. In the last case 44100 * 86400
    // samples at 44100 Hz make 24 hours, well over the limit of 3; uint64_t is needed because the
    // product, 3810240000, does not fit a 32-bit int.
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"one-hertz.wav", engine::test::MadeWav(1, 1, 2), "1 Hz is outside"},
        {"forty-seven.wav", engine::test::MadeWav(47, 1, 8192), "47 Hz is outside"},
        {"one-hertz.flac", engine::test::MadeFlacHeader(1, 2, 4000), "1 Hz is outside"},
        {"many.wav", engine::test::MadeWav(44100, 64, 4096), "64 channels"},
        {"days.flac", engine::test::MadeFlacHeader(44100, 1, uint64_t{44100} * 86400), "longer than 3 hours"},
    };
    for (const auto& c : cases) {
        WriteBytes(folder / c.file, c.bytes);
        std::string err;
        EXPECT_EQ(RunCommand((folder / c.file).string(), err), 2) << c.file;
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // Exactly one newline means one line of message for each refused file.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(RefusedAudio, TheLowestAcceptedRateStillAnalyses) {
    TempFolder folder;
    ASSERT_TRUE(WriteSong(folder / "low.wav", kWav16, 8000, 1, 10.0, Groove(SteadyBeats(120.0, 10.0))));
    const AnalysisOutcome outcome = AnalyzeFile(folder / "low.wav");
    ASSERT_TRUE(outcome.Ok()) << outcome.error;
    EXPECT_NEAR(outcome.result->tempo, 120.0, 2.0);
}

TEST(RefusedAudio, AnOggFileCutShortIsAnalysedNotTakenForThreeHours) {
    // Without its last page the file's length is unknown; that is no reason to refuse it.
    TempFolder folder;
    const auto path = folder / "cut.ogg";
    ASSERT_TRUE(WriteSong(path, kOggVorbis, 44100, 1, 30.0, Groove(SteadyBeats(120.0, 30.0))));
    // The position in an Ogg stream's last page gives its length, and cutting the file in half
    // removes that page.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    const AnalysisOutcome outcome = AnalyzeFile(path);
    ASSERT_TRUE(outcome.Ok()) << outcome.error;
    // Half the bytes of a 30 s song hold roughly 15 s, but not exactly, as Vorbis spends bits
    // unevenly; hence the wide bounds.
    EXPECT_GT(outcome.result->audioDuration, 8.0);
    EXPECT_LT(outcome.result->audioDuration, 22.0);
    EXPECT_NEAR(outcome.result->tempo, 120.0, 2.0);
}

}  // namespace
}  // namespace engine::analysis
