#include "Engine/analysis/AnalyzeFile.h"

#include <algorithm>
#include <cstdio>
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

// "1:23.4": where a song was cut, as a player reads it.
std::string Clock(double seconds) {
    const auto minutes = static_cast<int>(seconds / 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, seconds - 60.0 * minutes);
    return text;
}

AnalysisOutcome Analyze(const std::filesystem::path& path, const ProgressCallback& progress,
                        const std::atomic<bool>* cancel) {
    std::string error;
    std::optional<AudioStream> stream = AudioStream::Open(path, error);
    if (!stream) return Failure(error);
    if (progress) progress(0.0);

    BeatAnalyzer analyzer(stream->SampleRate());
    std::vector<float> block;
    std::int64_t done = 0;
    double reported = 0.0;
    std::string warning;
    const double rate = static_cast<double>(stream->SampleRate());
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return Failure(kCancelled);
        if (!stream->ReadMono(block, kBlockFrames, error)) {
            // What was read before damage in the data still makes a level; a file refused for its
            // length or decoding speed stays refused.
            if (done == 0 || error.rfind("decoding failed", 0) != 0)
                return Failure("cannot decode '" + path.string() + "': " + error);
            warning = "'" + path.string() + "' is cut at " + Clock(static_cast<double>(done) / rate) + " (" +
                      error + "); analysed up to there";
            break;
        }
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
    // A file that ends early without a decoding error (a truncated WAV or FLAC) says so by its header.
    const std::int64_t announced = stream->AnnouncedFrames();
    if (warning.empty() && stream->ShorterThanItsHeader()) {
        warning = "'" + path.string() + "' is cut at " + Clock(static_cast<double>(done) / rate) +
                  " (the file is shorter than its header says); analysed up to there";
    } else if (warning.empty() && announced > 0 && announced < (std::int64_t{1} << 50) &&
               static_cast<double>(announced - done) > 0.5 * rate) {
        warning = "'" + path.string() + "' is cut at " + Clock(static_cast<double>(done) / rate) +
                  " (its header announces " + Clock(static_cast<double>(announced) / rate) +
                  "); analysed up to there";
    }
    if (progress) progress(kDecodeShare);
    if (cancel && cancel->load(std::memory_order_relaxed)) return Failure(kCancelled);
    AnalysisOutcome outcome = analyzer.Finish();
    outcome.warning = warning;
    if (!outcome.Ok()) {
        outcome.error = "cannot analyse '" + path.string() + "': " + outcome.error;
        return outcome;
    }
    if (progress) progress(1.0);
    return outcome;
}

}  // namespace

AnalysisOutcome AnalyzeFile(const std::filesystem::path& path, const ProgressCallback& progress,
                            const std::atomic<bool>* cancel) {
    // The one boundary where a library exception (allocation, filesystem) is turned into an error.
    try {
        return Analyze(path, progress, cancel);
    } catch (const std::exception& e) {
        return Failure("cannot analyse '" + path.string() + "': " + e.what());
    } catch (...) {
        return Failure("cannot analyse '" + path.string() + "': unexpected failure");
    }
}

}  // namespace engine::analysis
