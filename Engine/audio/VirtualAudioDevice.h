#pragma once
// The headless host's sound output: no thread and no speaker. The host pulls it by the frame
// clock, one frame's worth of samples per frame, so every run renders the same samples; what
// was rendered stays readable for tests.
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/audio/AudioDevice.h"

namespace engine {

class VirtualAudioDevice final : public AudioDevice {
public:
    bool Open(const AudioFormat& wanted, AudioRenderer& renderer) override;
    void Start() override {}
    void Close() override;
    AudioFormat format() const override { return _format; }
    bool realtime() const override { return false; }
    // Virtual seconds: the frames rendered so far over the rate.
    double Now() const override;
    std::string name() const override { return "virtual"; }

    // Renders `seconds` of sound. The fractional frame left over carries into the next call,
    // so sixty calls of 1/60 s at 48 kHz render exactly 48000 frames. Returns the frames rendered.
    int64_t Advance(double seconds);
    // Renders exactly `frames` frames, in callbacks of at most format().bufferFrames.
    void RenderFrames(int64_t frames);

    int64_t framesRendered() const { return _framesRendered; }
    // The samples (interleaved) of the last Advance or RenderFrames call.
    const std::vector<float>& lastOutput() const { return _last; }
    // While capturing, every rendered sample is also appended to captured().
    void SetCapture(bool on) { _capture = on; }
    const std::vector<float>& captured() const { return _captured; }
    void ClearCapture() { _captured.clear(); }

    // Runs before each callback on the pulling thread (the audio system feeds its streams here).
    std::function<void()> beforeCallback;

private:
    AudioFormat _format;
    AudioRenderer* _renderer = nullptr;
    int64_t _framesRendered = 0;
    double _fraction = 0;  // frames owed but not yet rendered, below one
    bool _capture = false;
    std::vector<float> _buffer;
    std::vector<float> _last;
    std::vector<float> _captured;
};

}  // namespace engine
