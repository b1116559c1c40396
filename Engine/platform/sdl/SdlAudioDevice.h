#pragma once
// The desktop sound output on SDL2's audio device: float samples, the mixer called on SDL's
// audio thread. Asks for 48 kHz stereo with 256-frame buffers and takes what SDL grants.
#include <SDL2/SDL_audio.h>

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

private:
    static void Callback(void* user, Uint8* stream, int bytes);

    SDL_AudioDeviceID _id = 0;
    bool _subsystem = false;
    AudioFormat _format;
    AudioRenderer* _renderer = nullptr;
};

}  // namespace engine
