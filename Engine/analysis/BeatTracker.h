#pragma once
// Beat placement by dynamic programming: the chain of frames that collects the most onset strength
// while its spacing stays close to the local beat period.
#include <vector>

namespace engine::analysis {

// strength and periodFrames have one value per frame. Returns beat positions in frames (fractional:
// each beat is refined to the peak of the strength around it), ascending.
std::vector<double> TrackBeats(const std::vector<float>& strength, const std::vector<double>& periodFrames);

}  // namespace engine::analysis
