/*
 * Converts a whole clip in one soxr call, then trims or pads the result to the rounded length.
 */
#include "Engine/audio/Resample.h"

#include <soxr.h>

#include <cmath>
#include <cstdint>

namespace engine {

std::vector<float> ResampleInterleaved(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    if (fromRate == toRate || channels < 1 || fromRate < 1 || toRate < 1) return in;
    const auto ch = static_cast<size_t>(channels);
    const size_t frames = in.size() / ch;
    // 1001 frames from 44100 to 48000 Hz come to 1089.52, so 1090 are expected; the output gets 16
    // frames of headroom.
    const auto expected = static_cast<size_t>(std::llround(static_cast<double>(frames) * toRate / fromRate));
    std::vector<float> out((expected + 16) * ch, 0.0f);
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
    soxr_runtime_spec_t rt = soxr_runtime_spec(1);
    size_t idone = 0, odone = 0;
    soxr_error_t e = soxr_oneshot(fromRate, toRate, static_cast<unsigned>(channels), in.data(), frames,
                                  &idone, out.data(), expected + 16, &odone, &io, &q, &rt);
    // A failed conversion keeps no frames, so the padding below returns silence of the expected
    // length.
    if (e) odone = 0;
    out.resize(odone * ch);
    out.resize(expected * ch, 0.0f);  // rounding may leave the resampler a frame short
    return out;
}

}  // namespace engine
