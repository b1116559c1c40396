/*
 * Resamples interleaved float frames by stepping a fractional read position through the input, by
 * a fixed number of input frames per output frame. The position and the last input frame carry
 * over between calls, so a stream may be fed in blocks of different lengths without a seam. Reset
 * comes first, then Process for each block, then Flush once; another run needs Reset again,
 * because Flush leaves the position where it ended. ResampleLinear goes through this order for a
 * whole buffer.
 */
#include "Engine/platform/web/audio/LinearResampler.h"

#include <algorithm>
#include <cmath>

namespace engine::web {

void LinearResampler::Reset(int channels, int fromRate, int toRate) {
    _channels = std::max(1, channels);
    _step = fromRate > 0 && toRate > 0 ? static_cast<double>(fromRate) / toRate : 1.0;
    _pos = 0;
    _haveLast = false;
    _last.assign(static_cast<size_t>(_channels), 0.0f);
}

void LinearResampler::Process(const float* in, size_t frames, std::vector<float>& out) {
    if (frames == 0) return;
    const auto ch = static_cast<size_t>(_channels);
    // Frame i of the run that starts with the last frame of the previous call.
    const size_t offset = _haveLast ? 1 : 0;
    auto at = [&](size_t i, size_t c) { return i < offset ? _last[c] : in[(i - offset) * ch + c]; };
    const size_t count = frames + offset;
    // Interpolation needs both frame i and frame i + 1, so the loop stops short of the last frame.
    // At a step of 0.5, two frames give the positions 0 and 0.5 here, and Flush adds two more.
    while (_pos + 1 < static_cast<double>(count)) {
        const auto i = static_cast<size_t>(_pos);
        const auto f = static_cast<float>(_pos - static_cast<double>(i));
        for (size_t c = 0; c < ch; ++c)
            out.push_back(at(i, c) + (at(i + 1, c) - at(i, c)) * f);
        _pos += _step;
    }
    // Makes the position relative to the last frame, which is index 0 of the next call. A large
    // step can leave it above 1, and the next call then starts further in.
    _pos -= static_cast<double>(count - 1);
    for (size_t c = 0; c < ch; ++c)
        _last[c] = in[(frames - 1) * ch + c];
    _haveLast = true;
}

void LinearResampler::Flush(std::vector<float>& out) {
    if (!_haveLast) return;
    // The last frame holds for the output positions that fall within its span.
    while (_pos < 1.0 - 1e-9) {
        out.insert(out.end(), _last.begin(), _last.end());
        _pos += _step;
    }
    _haveLast = false;
}

std::vector<float> ResampleLinear(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    if (fromRate == toRate || channels < 1 || fromRate < 1 || toRate < 1) return in;
    const auto ch = static_cast<size_t>(channels);
    const size_t frames = in.size() / ch;
    const auto expected = static_cast<size_t>(std::llround(static_cast<double>(frames) * toRate / fromRate));
    LinearResampler r;
    r.Reset(channels, fromRate, toRate);
    std::vector<float> out;
    out.reserve((expected + 2) * ch);
    r.Process(in.data(), frames, out);
    r.Flush(out);
    out.resize(expected * ch, 0.0f);  // rounding may leave a frame short
    return out;
}

}  // namespace engine::web
