#include "Engine/analysis/BeatAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/analysis/BeatTracker.h"
#include "Engine/analysis/MusicStructure.h"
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
// After the last strong onset the chain's beats are kept while each still lands on an onset this
// strong: a song's last bar often ends on a weaker beat (a hat and a bass note) than its first.
constexpr float kTrailingOnset = 1.0f;
constexpr std::ptrdiff_t kTrailingReach = 2;  // frames either side of a beat
// Below this periodicity at the beat there is no pulse to play to (noise, a drone, free time);
// music, even without drums, stays well above it.
constexpr double kLeastPulseClarity = 0.1;
// A held tone or a drone rises by next to nothing from frame to frame: the flux stays below 0.1
// in 99 frames of 100 there, while songs (and even sparse click tracks) reach far above 1 in their
// busiest hundredth; the local normalisation of the onset strength would otherwise blow that
// numerical dust up into beats.
constexpr float kLeastFlux = 1.0f;

float Percentile99(std::vector<float> x) {
    if (x.empty()) return 0.0f;
    const auto k = static_cast<std::ptrdiff_t>(x.size() * 99 / 100);
    std::nth_element(x.begin(), x.begin() + k, x.end());
    return x[static_cast<std::size_t>(k)];
}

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

    if (Percentile99(_envelope.Flux()) < kLeastFlux) {
        outcome.error = "no steady beat found (no note onsets)";
        return outcome;
    }
    const std::vector<float> strength = OnsetStrength(_envelope.Flux(), _envelope.HighFlux());
    const TempoPathResult tempo =
        EstimateTempoPath(strength, OnsetEnvelope::kFrameRate, {}, _envelope.BassFlux());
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
    // Whether a beat after the last strong onset still lands on a (weaker) audible onset.
    const auto trailing = [&](double f) {
        const auto centre = static_cast<std::ptrdiff_t>(std::lround(f));
        for (std::ptrdiff_t i = centre - kTrailingReach; i <= centre + kTrailingReach; ++i) {
            if (i < 0 || i >= static_cast<std::ptrdiff_t>(strength.size())) continue;
            const auto u = static_cast<std::size_t>(i);
            if (strength[u] >= kTrailingOnset && level[u] >= kAudibleLevel * loudest) return true;
        }
        return false;
    };
    if (first >= 0) {
        bool ended = false;
        for (double f : frames) {
            const double period = tempo.periodFrames[static_cast<std::size_t>(
                std::clamp<double>(std::round(f), 0.0, static_cast<double>(tempo.periodFrames.size() - 1)))];
            if (f < static_cast<double>(first) - 3.0) continue;
            if (f > static_cast<double>(last) + 0.5 * period) {
                ended = ended || !trailing(f);
                if (ended) continue;
            }
            const double time = std::clamp(f / OnsetEnvelope::kFrameRate + kLatencySeconds, 0.0, duration);
            if (!result.beats.empty() && time <= result.beats.back().time) continue;
            result.beats.push_back(Beat{time, true});
        }
    }
    if (result.beats.size() < 2) {
        outcome.error = "no two beats found: the audio is too short or has no clear onsets";
        return outcome;
    }
    if (tempo.pulseClarity < kLeastPulseClarity) {
        char clarity[16];
        std::snprintf(clarity, sizeof clarity, "%.2f", tempo.pulseClarity);
        outcome.error = std::string("no steady beat found (pulse clarity ") + clarity + ")";
        return outcome;
    }
    result.tempo = 60.0 / MedianInterval(result.beats);
    result.pulseClarity = tempo.pulseClarity;
    const SongEnvelopes envelopes{strength,
                                  _envelope.Flux(),
                                  _envelope.HighFlux(),
                                  level,
                                  _envelope.Spectra(),
                                  _envelope.SpectrumGroups(),
                                  OnsetEnvelope::kSpectrumFrames,
                                  OnsetEnvelope::kFrameRate,
                                  kLatencySeconds};
    MusicStructure structure = FindMusicStructure(result.beats, envelopes);
    result.shape = std::move(structure.shape);
    result.sections = std::move(structure.sections);
    outcome.result = std::move(result);
    return outcome;
}

}  // namespace engine::analysis
