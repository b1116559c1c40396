#pragma once
// Resampling of samples held in memory, at the quality clips are decoded with.
#include <vector>

namespace engine {

// Interleaved frames from one rate to another; the result has round(frames * to / from) frames.
std::vector<float> ResampleInterleaved(const std::vector<float>& in, int channels, int fromRate, int toRate);

}  // namespace engine
