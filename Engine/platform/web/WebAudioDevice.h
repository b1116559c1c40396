#pragma once
// The page's sound output: the same mixer, pulled by the frame loop on the main thread and
// played through Web Audio as buffers scheduled back to back on the audio context's timeline.
// Callback timestamps and Now() are context seconds: a buffer's timestamp is the moment its
// first frame is heard and Now() the moment leaving the speaker (the output timestamp), so the
// audio clock counts frames heard, sample-exact and monotonic, and stands still while the
// context is suspended (before the first tap, in a hidden tab).
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/audio/AudioDevice.h"

namespace engine::web {

class WebAudioDevice final : public AudioDevice {
public:
    // How far ahead of the render time sound is scheduled: at least kLeadSeconds, and twice the
    // longest recent wait between two pumps (a slow frame, a busy page), up to kLongestLead.
    // The longest lead stays below the mixer's largest alignment skip, so that music aligned to
    // the clock keeps its place.
    static constexpr double kLeadSeconds = 0.05;
    static constexpr double kLongestLead = 0.3;
    // A schedule that has fallen this close to the render time starts over from here.
    static constexpr double kRestartSeconds = 0.03;
    static constexpr int kBufferFrames = 512;

    bool Open(const AudioFormat& wanted, AudioRenderer& renderer) override;
    void Start() override {}
    void Close() override;
    AudioFormat format() const override { return _format; }
    bool realtime() const override { return true; }
    bool pulledByHost() const override { return true; }
    double Now() const override;
    std::string name() const override { return "Web Audio"; }

    // Main thread, once a frame and from the page's timer between frames: renders and schedules
    // buffers until the lead is covered; `beforeBuffer` runs before each (the audio system feeds
    // its streams there).
    void Pump(const std::function<void()>& beforeBuffer);
    double leadSeconds() const { return _lead; }
    // Whether the context plays (it waits for the page's first tap).
    bool running() const;
    // Seconds from the render time to the speaker, as the browser reports it.
    double outputLatency() const override;
    // Times the schedule ran dry (the frame loop stalled longer than the lead) and restarted.
    int64_t restarts() const { return _restarts; }

private:
    AudioFormat _format;
    AudioRenderer* _renderer = nullptr;
    std::vector<float> _buffer;
    double _scheduleStart = -1;  // context time of the first frame of this run of buffers
    int64_t _scheduled = 0;      // frames queued since then
    int64_t _restarts = 0;
    double _lastPump = -1;    // page clock seconds
    double _longestWait = 0;  // between two pumps, decaying
    double _lead = kLeadSeconds;
    mutable double _lastNow = 0;
};

}  // namespace engine::web
