#include "Engine/platform/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <string>

#include "Engine/core/Log.h"

namespace engine {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open(const AudioFormat& wanted, AudioRenderer& renderer) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("Audio: SDL could not start its audio: ") + SDL_GetError());
        return false;
    }
    _subsystem = true;
    _renderer = &renderer;
    SDL_AudioSpec want{};
    want.freq = wanted.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = static_cast<Uint16>(wanted.bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The format stays float (SDL converts if the hardware wants another); rate, channels and
    // buffer size are whatever the device prefers.
    _id = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have,
        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (_id == 0) {
        Debug::LogError(std::string("Audio: SDL could not open an output: ") + SDL_GetError());
        Close();
        return false;
    }
    _format.sampleRate = have.freq;
    _format.channels = have.channels;
    _format.bufferFrames = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    Debug::Log("Audio output: " + std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) +
               " Hz, " + std::to_string(have.channels) + " channels, " + std::to_string(have.samples) +
               "-frame buffer (asked for " + std::to_string(wanted.sampleRate) + " Hz, " +
               std::to_string(wanted.channels) + " channels, " + std::to_string(wanted.bufferFrames) + ")");
    return true;
}

void SdlAudioDevice::Start() {
    if (_id) SDL_PauseAudioDevice(_id, 0);
}

void SdlAudioDevice::Close() {
    if (_id) {
        // Closing waits for a callback in progress; none runs after it returns.
        SDL_CloseAudioDevice(_id);
        _id = 0;
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
    _renderer = nullptr;
}

double SdlAudioDevice::Now() const {
    return SteadySeconds();
}

std::string SdlAudioDevice::name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL ") + (driver ? driver : "audio");
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const double now = SteadySeconds();
    const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(self->_format.channels));
    self->_renderer->Render(reinterpret_cast<float*>(stream), frames, now);
}

}  // namespace engine
