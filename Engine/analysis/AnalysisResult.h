#pragma once
// The outcome of a beat analysis: what the game's level is built from.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::analysis {

struct Beat {
    double time = 0.0;  // seconds from the start of the audio
    bool isBeat = true;
};

struct AnalysisResult {
    double tempo = 0.0;          // median tempo, beats per minute
    std::vector<Beat> beats;     // ascending time
    double audioDuration = 0.0;  // seconds of decoded audio
};

// Either a result or one message saying why there is none.
struct AnalysisOutcome {
    std::optional<AnalysisResult> result;
    std::string error;
    bool Ok() const { return result.has_value(); }
};

// Called with the fraction of the work done, 0..1, non-decreasing.
using ProgressCallback = std::function<void(double)>;

}  // namespace engine::analysis
