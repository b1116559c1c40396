#pragma once
// The sound output as the mixer sees it: a device that is opened with a wished-for format,
// reports the format it got, and asks its renderer for each buffer of interleaved float samples.
#include <cstdint>
#include <string>

namespace engine {

struct AudioFormat {
    int sampleRate = 48000;
    int channels = 2;
    int bufferFrames = 256;  // frames per callback
};

// What a device calls to fill a buffer. On a real device this runs on the device's own thread.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;
    // Fills `frames` interleaved frames of the device's channel count. `timestamp` is the
    // moment of the call on the device's time base (AudioDevice::Now).
    virtual void Render(float* out, int frames, double timestamp) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device for `renderer`; false (with a log line) on failure. The device may grant
    // another format than `wanted`: read format() afterwards, then Start().
    virtual bool Open(const AudioFormat& wanted, AudioRenderer& renderer) = 0;
    // Starts the calls to the renderer.
    virtual void Start() = 0;
    // Stops the calls; when it returns the renderer is no longer used.
    virtual void Close() = 0;
    // The format granted by the last successful Open.
    virtual AudioFormat format() const = 0;
    // True when the device calls the renderer on its own thread in real time; false when the
    // host pulls it (the headless host), so that rendering is repeatable.
    virtual bool realtime() const = 0;
    // True when the host calls the renderer itself from the main thread's frame loop (a browser
    // page, which has no threads of ours): streamed clips are then fed there, through
    // AudioSystem::PumpStreams, and no decoder thread starts.
    virtual bool pulledByHost() const { return false; }
    // Seconds on the time base of the callbacks' timestamps (a monotonic clock).
    virtual double Now() const = 0;
    virtual std::string name() const = 0;
    // Seconds from a frame being handed to the device to its being heard (the buffer and any
    // driver delay the device reports); negative when the device reports none.
    virtual double outputLatency() const { return -1; }
    // Callbacks that came too late to keep the output fed, since Open; -1 when not counted.
    virtual int64_t underruns() const { return -1; }
};

}  // namespace engine
