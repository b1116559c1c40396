#pragma once
// Streaming rate conversion by linear interpolation for the browser build, where the page's
// audio context normally runs at the clips' own rate and this is the rare fallback.
#include <cstddef>
#include <vector>

namespace engine::web {

class LinearResampler {
public:
    void Reset(int channels, int fromRate, int toRate);
    // Appends the output frames that `frames` more interleaved input frames make.
    void Process(const float* in, size_t frames, std::vector<float>& out);
    // Appends the output still owed after the last input frame.
    void Flush(std::vector<float>& out);

private:
    int _channels = 1;
    double _step = 1;  // input frames per output frame
    double _pos = 0;   // of the next output frame, relative to _last
    bool _haveLast = false;
    std::vector<float> _last;  // the last input frame seen
};

// A whole buffer at once: round(frames * toRate / fromRate) frames.
std::vector<float> ResampleLinear(const std::vector<float>& in, int channels, int fromRate, int toRate);

}  // namespace engine::web
