#include "Engine/analysis/AnalyzeFile.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "Engine/analysis/AudioStream.h"
#include "Engine/analysis/BeatAnalyzer.h"

namespace engine::analysis {

namespace {

constexpr std::size_t kBlockFrames = 16384;
// Decoding and the envelope are most of the work; the rest is done in the last tenth.
constexpr double kDecodeShare = 0.9;

AnalysisOutcome Failure(const std::string& message) {
    AnalysisOutcome outcome;
    outcome.error = message;
    return outcome;
}

AnalysisOutcome Analyze(const std::filesystem::path& path, const ProgressCallback& progress) {
    std::string error;
    std::optional<AudioStream> stream = AudioStream::Open(path, error);
    if (!stream) return Failure(error);
    if (progress) progress(0.0);

    BeatAnalyzer analyzer(stream->SampleRate());
    std::vector<float> block;
    std::int64_t done = 0;
    double reported = 0.0;
    for (;;) {
        if (!stream->ReadMono(block, kBlockFrames, error))
            return Failure("cannot decode '" + path.string() + "': " + error);
        if (block.empty()) break;
        analyzer.Push(block);
        done += static_cast<std::int64_t>(block.size());
        if (progress && stream->AnnouncedFrames() > 0) {
            const double f = kDecodeShare * std::min(1.0, static_cast<double>(done) /
                                                              static_cast<double>(stream->AnnouncedFrames()));
            if (f >= reported + 0.01) {
                reported = f;
                progress(f);
            }
        }
    }
    if (progress) progress(kDecodeShare);
    AnalysisOutcome outcome = analyzer.Finish();
    if (!outcome.Ok()) {
        outcome.error = "cannot analyse '" + path.string() + "': " + outcome.error;
        return outcome;
    }
    if (progress) progress(1.0);
    return outcome;
}

}  // namespace

AnalysisOutcome AnalyzeFile(const std::filesystem::path& path, const ProgressCallback& progress) {
    // The one boundary where a library exception (allocation, filesystem) is turned into an error.
    try {
        return Analyze(path, progress);
    } catch (const std::exception& e) {
        return Failure("cannot analyse '" + path.string() + "': " + e.what());
    } catch (...) {
        return Failure("cannot analyse '" + path.string() + "': unexpected failure");
    }
}

}  // namespace engine::analysis
