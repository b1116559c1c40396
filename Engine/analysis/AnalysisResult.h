#pragma once
// The outcome of a beat analysis: what the game's level is built from.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::analysis {

// Raised whenever the analysis changes what it finds, so that cached results of an older analyser
// are analysed again instead of being played.
inline constexpr int kAnalyserVersion = 5;

struct Beat {
    double time = 0.0;  // seconds from the start of the audio
    bool isBeat = true;
};

// The music around each beat, one entry per beat.
struct BeatShape {
    double accent = 1.0;  // how hard the beat is struck: its onset over the song's mean, lifted where
                          // kicks and bass notes hit (mean 1 over the song, 0 = nothing)
    double energy = 1.0;  // loudness over the beat, 1 = the song's loud parts, 0 = 36 dB below them
    int barPosition = 0;  // 0 on a downbeat, then 1, 2, ... up to the bar's length - 1
    bool phraseStart = false;
    double offbeat = -1.0;  // the accent halfway to the next beat, on the same scale (negative: not
                            // measured, as after the last beat or in a file without it)
};

// A stretch of one tempo and one metre, starting at a beat.
struct Section {
    std::size_t firstBeat = 0;
    double bpm = 0.0;
    int beatsPerBar = 4;
};

struct AnalysisResult {
    double tempo = 0.0;          // median tempo, beats per minute
    std::vector<Beat> beats;     // ascending time
    double audioDuration = 0.0;  // seconds of decoded audio
    // Empty when the structure is unknown (an analysis from a file with only the game's keys).
    std::vector<BeatShape> shape;   // parallel to beats
    std::vector<Section> sections;  // ascending firstBeat, the first at beat 0
    int analyserVersion = kAnalyserVersion;
    double pulseClarity = 0.0;  // how clearly the beat repeats (0..1); see TempoPathResult
};

// Either a result or one message saying why there is none. A result may come with a warning
// (a file cut short is analysed as far as it reads).
struct AnalysisOutcome {
    std::optional<AnalysisResult> result;
    std::string error;
    std::string warning;
    bool Ok() const { return result.has_value(); }
};

// Called with the fraction of the work done, 0..1, non-decreasing.
using ProgressCallback = std::function<void(double)>;

}  // namespace engine::analysis
