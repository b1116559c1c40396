/*
 * Opens an SDL output at the smallest buffer that survives a silent trial, then feeds it from the
 * renderer on SDL's audio thread. Open tries sizes in turn and leaves the device paused; Start
 * lets it run, and Close stops it and logs the underruns. The callback shares the format, the
 * counter and the trial flag with these methods, so they are changed while it is paused or closed,
 * or through atomics.
 */
#include "Engine/platform/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/core/Log.h"

namespace engine {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// SDL's callback holds a raw pointer to this object, so the device has to be closed before the
// members go.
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
    const int first = std::clamp(wanted.bufferFrames, 16, kLargestBuffer);
    std::string tried;
    // Doubles the size until one holds. From 128 the sizes are 128, 256 and 512; at 512 the next
    // doubling would pass kLargestBuffer, so that size is kept without a trial.
    for (int size = first;; size *= 2) {
        const bool last = size * 2 > kLargestBuffer;
        if (!OpenWith(wanted, size)) {
            // No device is open at this point, so Close only shuts the subsystem and writes no
            // closing report.
            Close();
            return false;
        }
        // Doubling goes on from the granted size: if 128 was asked and 256 granted, the next
        // request is 512, not the 256 that just starved.
        if (_format.bufferFrames > size) size = _format.bufferFrames;  // granted more than asked
        const int64_t starved = last ? 0 : Trial();
        if (starved == 0) break;
        tried +=
            std::to_string(_format.bufferFrames) + " frames: " + std::to_string(starved) + " underruns; ";
        CloseDevice();
    }
    // Starts afresh, so that underruns from the trials do not enter the total for the run.
    _counter = UnderrunCounter(_format.sampleRate);
    _underruns.store(0, std::memory_order_relaxed);
    _openedAt = SteadySeconds();
    const char* driver = SDL_GetCurrentAudioDriver();
    char latency[32];
    std::snprintf(latency, sizeof latency, "%.1f", outputLatency() * 1000.0);
    // Each rejected size in the list ends in a semicolon and a space; the substr cuts that pair
    // off the last one.
    Debug::Log("Audio output: " + std::string(driver ? driver : "?") + ", " +
               std::to_string(_format.sampleRate) + " Hz, " + std::to_string(_format.channels) +
               " channels, " + std::to_string(_format.bufferFrames) + "-frame buffer (asked for " +
               std::to_string(wanted.sampleRate) + " Hz, " + std::to_string(wanted.channels) + " channels, " +
               std::to_string(first) + (tried.empty() ? "" : "; ") +
               tried.substr(0, tried.empty() ? 0 : tried.size() - 2) + "), output latency " + latency +
               " ms");
    return true;
}

bool SdlAudioDevice::OpenWith(const AudioFormat& wanted, int bufferFrames) {
    SDL_AudioSpec want{};
    want.freq = wanted.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = static_cast<Uint16>(bufferFrames);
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
        return false;
    }
    // SDL opens a device paused, so the granted format is stored before the first callback divides
    // by its channel count.
    _format.sampleRate = have.freq;
    _format.channels = have.channels;
    _format.bufferFrames = have.samples;
    return true;
}

int64_t SdlAudioDevice::Trial() {
    _counter = UnderrunCounter(_format.sampleRate);
    _underruns.store(0, std::memory_order_relaxed);
    // The flag goes up before the device runs and comes down only after it is paused, so no trial
    // callback reaches the renderer.
    _trial.store(true, std::memory_order_release);
    SDL_PauseAudioDevice(_id, 0);
    SDL_Delay(static_cast<Uint32>(kTrialSeconds * 1000));
    SDL_PauseAudioDevice(_id, 1);  // returns once no callback runs
    _trial.store(false, std::memory_order_release);
    return _underruns.load(std::memory_order_relaxed);
}

void SdlAudioDevice::Start() {
    if (_id) SDL_PauseAudioDevice(_id, 0);
}

void SdlAudioDevice::CloseDevice() {
    if (_id) {
        // Closing waits for a callback in progress; none runs after it returns.
        SDL_CloseAudioDevice(_id);
        _id = 0;
    }
}

// May be called repeatedly or after a failed Open. The device goes first, because its callback
// uses the renderer pointer that is cleared last.
void SdlAudioDevice::Close() {
    if (_id) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", SteadySeconds() - _openedAt);
        CloseDevice();
        // Read after the device has closed, so the count is final.
        Debug::Log("Audio output closed: " + std::to_string(underruns()) + " underruns in " + seconds +
                   " s at " + std::to_string(_format.bufferFrames) + "-frame buffers");
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
    _renderer = nullptr;
}

double SdlAudioDevice::outputLatency() const {
    // 128 frames at 48000 Hz give about 2.7 ms. Before the first successful open the rate may be
    // zero, which yields 0 instead of a division by zero.
    return _format.sampleRate > 0 ? static_cast<double>(_format.bufferFrames) / _format.sampleRate : 0;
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
    // A frame is one float per channel: 1024 bytes of stereo are 1024 / (4 × 2) = 128 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(self->_format.channels));
    // The first few callbacks of a device fill its queue in a burst: not underruns.
    if (self->_counter.OnCallback(now, frames) && self->_counter.callbacks() > 8)
        self->_underruns.fetch_add(1, std::memory_order_relaxed);
    if (self->_trial.load(std::memory_order_acquire)) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    self->_renderer->Render(reinterpret_cast<float*>(stream), frames, now);
}

}  // namespace engine
