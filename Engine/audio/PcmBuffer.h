#pragma once
// Decoded sound at the output rate: interleaved float frames of one or two channels.
#include <cstdint>
#include <vector>

namespace engine {

struct PcmBuffer {
    int channels = 1;
    int sampleRate = 48000;
    std::vector<float> samples;  // frames * channels

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

}  // namespace engine
