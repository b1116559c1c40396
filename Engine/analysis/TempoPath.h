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
};

// strength: onset strength at frameRate frames per second.
TempoPathResult EstimateTempoPath(const std::vector<float>& strength, double frameRate,
                                  const TempoSettings& settings = {});

}  // namespace engine::analysis
