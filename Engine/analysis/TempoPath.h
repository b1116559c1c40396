#pragma once
// Local tempo over the song: periodicity of the onset strength in overlapping 8 s windows, a smooth
// path through it (Viterbi), and one metrical level for the whole song inside the preferred band.
#include <vector>

namespace engine::analysis {

struct TempoSettings {
    double minBpm = 70.0;  // preferred beat-rate band: the path leaves it only on strong evidence
    double maxBpm = 180.0;
};

struct TempoPathResult {
    std::vector<double> periodFrames;  // beat period at each envelope frame
    double medianBpm = 0.0;
    // Median periodicity (normalised autocorrelation, 0..1) of the onset strength at the beat period
    // over the song's busy windows: near 0 for noise or a pulse-free texture.
    double pulseClarity = 0.0;
};

// strength: onset strength at frameRate frames per second. bass: the onsets of the low bands alone
// at the same rate (empty: the strength stands in for them).
TempoPathResult EstimateTempoPath(const std::vector<float>& strength, double frameRate,
                                  const TempoSettings& settings = {}, const std::vector<float>& bass = {});

}  // namespace engine::analysis
