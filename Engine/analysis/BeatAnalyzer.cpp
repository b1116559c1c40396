#include "Engine/analysis/BeatAnalyzer.h"

#include <algorithm>
#include <cmath>

#include "Engine/analysis/BeatTracker.h"
#include "Engine/analysis/OnsetStrength.h"
#include "Engine/analysis/TempoPath.h"

namespace engine::analysis {

namespace {

// A loudest frame below -70 dB RMS (full-scale square wave = 0 dB) holds nothing a player could tap to.
constexpr float kSilentLevel = 3.2e-4f;
// An onset that starts or ends the music: this many local spreads above the local mean, in a frame
// no more than 50 dB below the loudest one.
constexpr float kStrongOnset = 2.0f;
constexpr float kAudibleLevel = 3.2e-3f;

double MedianInterval(const std::vector<Beat>& beats) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < beats.size(); ++i)
        gaps.push_back(beats[i].time - beats[i - 1].time);
    const auto mid = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
    std::nth_element(gaps.begin(), mid, gaps.end());
    return *mid;
}

}  // namespace

AnalysisOutcome BeatAnalyzer::Finish() {
    AnalysisOutcome outcome;
    _envelope.Finish();
    const double duration = _envelope.Duration();
    if (duration <= 0.0) {
        outcome.error = "the file holds no audio samples";
        return outcome;
    }
    if (_envelope.LoudestLevel() < kSilentLevel) {
        outcome.error = "the audio is silent";
        return outcome;
    }

    const std::vector<float> strength = OnsetStrength(_envelope.Flux(), _envelope.HighFlux());
    const TempoPathResult tempo = EstimateTempoPath(strength, OnsetEnvelope::kFrameRate);
    const std::vector<double> frames = TrackBeats(strength, tempo.periodFrames);

    // The chain runs through the whole file; keep only the part where the music is.
    const std::vector<float>& level = _envelope.Level();
    const float loudest = _envelope.LoudestLevel();
    std::ptrdiff_t first = -1;
    std::ptrdiff_t last = -1;
    for (std::size_t i = 0; i < strength.size(); ++i) {
        if (strength[i] >= kStrongOnset && level[i] >= kAudibleLevel * loudest) {
            if (first < 0) first = static_cast<std::ptrdiff_t>(i);
            last = static_cast<std::ptrdiff_t>(i);
        }
    }

    AnalysisResult result;
    result.audioDuration = duration;
    if (first >= 0) {
        for (double f : frames) {
            const double period = tempo.periodFrames[static_cast<std::size_t>(
                std::clamp<double>(std::round(f), 0.0, static_cast<double>(tempo.periodFrames.size() - 1)))];
            if (f < static_cast<double>(first) - 3.0 || f > static_cast<double>(last) + 0.5 * period)
                continue;
            const double time = std::clamp(f / OnsetEnvelope::kFrameRate + kLatencySeconds, 0.0, duration);
            if (!result.beats.empty() && time <= result.beats.back().time) continue;
            result.beats.push_back(Beat{time, true});
        }
    }
    if (result.beats.size() < 2) {
        outcome.error = "no two beats found: the audio is too short or has no clear onsets";
        return outcome;
    }
    result.tempo = 60.0 / MedianInterval(result.beats);
    outcome.result = std::move(result);
    return outcome;
}

}  // namespace engine::analysis
