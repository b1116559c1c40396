/*
 * Drives a renderer on the caller's thread, with time derived from the frames rendered rather than
 * from a real clock. Advance turns seconds into whole frames and RenderFrames splits them into
 * callbacks, keeping a copy of the output.
 */
#include "Engine/audio/VirtualAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool VirtualAudioDevice::Open(const AudioFormat& wanted, AudioRenderer& renderer) {
    _format = wanted;
    _format.sampleRate = std::max(1, _format.sampleRate);
    _format.channels = std::max(1, _format.channels);
    _format.bufferFrames = std::max(1, _format.bufferFrames);
    _renderer = &renderer;
    _framesRendered = 0;
    _fraction = 0;
    _buffer.assign(static_cast<size_t>(_format.bufferFrames * _format.channels), 0.0f);
    _last.clear();
    _captured.clear();
    return true;
}

void VirtualAudioDevice::Close() {
    _renderer = nullptr;
}

double VirtualAudioDevice::Now() const {
    return static_cast<double>(_framesRendered) / static_cast<double>(_format.sampleRate);
}

int64_t VirtualAudioDevice::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) {
        _last.clear();
        return 0;
    }
    _fraction += seconds * _format.sampleRate;
    // The tolerance absorbs the rounding of seconds * rate (1/60 s * 48000 is 799.99999…).
    auto frames = static_cast<int64_t>(std::floor(_fraction + 1e-6));
    // At 48 kHz, 1/144 s is 333.33 frames: two calls render 333 each, and the carried thirds make
    // the next one 334.
    _fraction -= static_cast<double>(frames);
    RenderFrames(frames);
    return frames;
}

void VirtualAudioDevice::RenderFrames(int64_t frames) {
    _last.clear();
    if (!_renderer || frames <= 0) return;
    const auto ch = static_cast<size_t>(_format.channels);
    _last.reserve(static_cast<size_t>(frames) * ch);
    while (frames > 0) {
        // With 512-frame buffers, 1200 frames go out as 512, 512 and 176.
        int n = static_cast<int>(std::min<int64_t>(frames, _format.bufferFrames));
        if (beforeCallback) beforeCallback();
        // The count moves only after the callback, so Now() is the time of this buffer's first
        // frame.
        _renderer->Render(_buffer.data(), n, Now());
        _last.insert(_last.end(), _buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(n * ch));
        if (_capture)
            _captured.insert(_captured.end(), _buffer.begin(),
                             _buffer.begin() + static_cast<std::ptrdiff_t>(n * ch));
        _framesRendered += n;
        frames -= n;
    }
}

}  // namespace engine
