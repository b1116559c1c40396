#pragma once
// The desktop sound output on SDL2's audio device: float samples, the mixer called on SDL's
// audio thread. Asks for 48 kHz stereo and for the smallest buffer that keeps the output fed:
// the wanted size first (128 frames for the game), then twice that, up to 512 frames. Each size
// is tried for a short while on silence before anything plays; a size whose callbacks starve
// the device is given up for the next. Underruns are counted for the whole run and reported
// when the device closes.
#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>

#include "Engine/audio/UnderrunCounter.h"

#include "Engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Initialises SDL's audio subsystem if needed and opens the default output; the granted
    // format goes to the log.
    bool Open(const AudioFormat& wanted, AudioRenderer& renderer) override;
    void Start() override;
    void Close() override;
    AudioFormat format() const override { return _format; }
    bool realtime() const override { return true; }
    double Now() const override;
    std::string name() const override;
    // The granted buffer's length: SDL2 reports no driver delay beyond it.
    double outputLatency() const override;
    int64_t underruns() const override { return _underruns.load(std::memory_order_relaxed); }

    // The largest buffer tried, and how long each size is tried before it is kept.
    static constexpr int kLargestBuffer = 512;
    static constexpr double kTrialSeconds = 0.06;

private:
    static void Callback(void* user, Uint8* stream, int bytes);
    bool OpenWith(const AudioFormat& wanted, int bufferFrames);
    // Plays silence for kTrialSeconds; the underruns seen (the first callbacks are left out:
    // a device starting up fills its queue in a burst).
    int64_t Trial();
    // Stops the device without the closing report (between trials).
    void CloseDevice();

    SDL_AudioDeviceID _id = 0;
    bool _subsystem = false;
    AudioFormat _format;
    AudioRenderer* _renderer = nullptr;
    std::atomic<bool> _trial{false};
    UnderrunCounter _counter;  // callback thread only (SDL's device lock orders Open/Close)
    std::atomic<int64_t> _underruns{0};
    double _openedAt = 0;
};

}  // namespace engine
