/*
 * Renders sound in fixed-size buffers and schedules them a little ahead on the browser's audio
 * timeline. Open takes the sample rate the browser grants; each Pump then derives a lead from the
 * waits between calls and queues buffers until that lead is covered. Waits are measured on the
 * page's clock, buffer times on the audio context's, and the two are not mixed.
 */
#include "Engine/platform/web/WebAudioDevice.h"

#include <algorithm>
#include <string>

#include "Engine/core/Log.h"

extern "C" {
double tamsine_web_now();
int tamsine_audio_open(int rate);
int tamsine_audio_running();
double tamsine_audio_context_time();
double tamsine_audio_output_time();
double tamsine_audio_latency();
void tamsine_audio_queue(const float* samples, int frames, int channels, double when);
}

namespace engine::web {

namespace {
// Per pump (about a hundred a second): the longest wait halves in about a second.
constexpr double kWaitDecay = 0.993;
}  // namespace

bool WebAudioDevice::Open(const AudioFormat& wanted, AudioRenderer& renderer) {
    const int rate = tamsine_audio_open(wanted.sampleRate);
    if (rate <= 0) {
        Debug::LogError("Audio: this browser has no Web Audio");
        return false;
    }
    _format.sampleRate = rate;
    _format.channels = 2;
    _format.bufferFrames = kBufferFrames;
    _renderer = &renderer;
    _buffer.assign(static_cast<size_t>(kBufferFrames * _format.channels), 0.0f);
    // Negative means no run of buffers yet, so the first pump starts one without counting a
    // restart.
    _scheduleStart = -1;
    _scheduled = 0;
    Debug::Log("Audio output: Web Audio, " + std::to_string(rate) + " Hz, 2 channels, " +
               std::to_string(kBufferFrames) + "-frame buffers scheduled " +
               std::to_string(static_cast<int>(kLeadSeconds * 1000)) + " to " +
               std::to_string(static_cast<int>(kLongestLead * 1000)) + " ms ahead");
    return true;
}

void WebAudioDevice::Close() {
    _renderer = nullptr;
}

bool WebAudioDevice::running() const {
    return tamsine_audio_running() != 0;
}

double WebAudioDevice::outputLatency() const {
    return tamsine_audio_latency();
}

double WebAudioDevice::Now() const {
    // Never backwards, whatever the browser's timestamps do between two readings.
    _lastNow = std::max(_lastNow, tamsine_audio_output_time());
    return _lastNow;
}

void WebAudioDevice::Pump(const std::function<void()>& beforeBuffer) {
    if (!_renderer || !running()) {
        // Forgets the last pump, so that a suspension does not count as one long wait and raise
        // the lead.
        _lastPump = -1;
        return;
    }
    const double now = tamsine_web_now();
    if (_lastPump >= 0) {
        // A long wait raises the lead at once; it comes down again over a few seconds.
        _longestWait = std::max(now - _lastPump, _longestWait * kWaitDecay);
        // A longest wait of 0.04 s gives a lead of 0.08 s; from 0.15 s up the cap of 0.3 s holds.
        _lead = std::clamp(2 * _longestWait, kLeadSeconds, kLongestLead);
    }
    _lastPump = now;
    const double renderTime = tamsine_audio_context_time();
    const double rate = _format.sampleRate;
    // Computed from the frame count rather than summed buffer by buffer, so rounding errors do not
    // pile up.
    auto next = [&] { return _scheduleStart + static_cast<double>(_scheduled) / rate; };
    if (_scheduleStart < 0 || next() < renderTime + 0.005) {
        if (_scheduleStart >= 0) ++_restarts;
        _scheduleStart = renderTime + kRestartSeconds;
        _scheduled = 0;
    }
    // At 48000 Hz a buffer lasts about 10.7 ms: a fresh run starting 30 ms ahead needs two to
    // cover a 50 ms lead.
    while (next() < renderTime + _lead) {
        if (beforeBuffer) beforeBuffer();
        const double when = next();
        _renderer->Render(_buffer.data(), kBufferFrames, when);
        tamsine_audio_queue(_buffer.data(), kBufferFrames, _format.channels, when);
        _scheduled += kBufferFrames;
    }
}

}  // namespace engine::web
