#pragma once
// The mixer: a fixed set of voices summed into the device's buffer, on the device's thread.
// The main thread sends it commands through a lock-free queue and reads each voice's state back
// through atomics; the mixer never waits, locks or allocates while rendering.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "Engine/audio/AudioClock.h"
#include "Engine/audio/AudioDevice.h"
#include "Engine/audio/SpscQueue.h"

namespace engine {

struct PcmBuffer;
class ClipStream;

struct MixerCommand {
    enum class Type : uint8_t { Play, Stop, Pause, Resume, SetGain, SetLoop, SetGlobalPause, SetMasterGain };
    Type type = Type::Stop;
    bool flag = false;  // loop for Play and SetLoop, paused for Play, on for SetGlobalPause
    int slot = 0;
    uint32_t generation = 0;
    float gain = 1;
    // Play: the clock reading (frames) at which the voice is due; the mixer skips (or waits) the
    // frames between that and the buffer it starts in, so the voice's position stays on the
    // clock. -1: none.
    int64_t alignFrame = -1;
    const PcmBuffer* pcm = nullptr;  // Play: a clip in memory,
    ClipStream* stream = nullptr;    // or a streamed one,
    int64_t silentFrames = 0;        // or, with neither, this many frames of silence
};

class Mixer final : public AudioRenderer {
public:
    static constexpr int kVoices = 64;
    static constexpr size_t kQueueSize = 1024;
    // A voice may skip or wait at most this many frames to stay on the clock (a few buffers;
    // the browser's output schedules up to 0.3 s ahead, half a second covers it at 48 kHz).
    static constexpr int64_t kMaxAlignSkip = 24000;

    // `smoothClock` for devices that call back in real time; off for the virtual device.
    Mixer(int sampleRate, int channels, int bufferFrames, bool smoothClock);

    // ---- main thread ----
    // False when the queue is full (the caller keeps the command and sends it later).
    bool Submit(const MixerCommand& command) { return _commands.Push(command); }
    // The last generation that the voice slot finished (ended, stopped or replaced).
    uint32_t FinishedGeneration(int slot) const { return _finished[slot].load(std::memory_order_acquire); }
    // Marks every slot's current generation finished, for a mixer that takes over from another.
    void SetFinishedGenerations(const std::array<uint32_t, kVoices>& generations);
    // The playback position (frames) of `generation` in `slot`; -1 if the mixer has not started it.
    int64_t Position(int slot, uint32_t generation) const;
    AudioClock& clock() { return _clock; }
    int sampleRate() const { return _rate; }
    int channels() const { return _channels; }

    // ---- device thread ----
    void Render(float* out, int frames, double timestamp) override;

    // ---- either (tests, diagnostics) ----
    int64_t framesRendered() const { return _renderedPublic.load(std::memory_order_acquire); }
    int activeVoices() const { return _activePublic.load(std::memory_order_relaxed); }

private:
    struct Voice {
        bool active = false;
        bool paused = false;
        bool loop = false;
        uint32_t generation = 0;
        float gain = 1;     // target
        float current = 1;  // gain at the end of the last buffer; changes ramp over one buffer
        int64_t pos = 0;    // negative: frames to wait before the first one
        int64_t length = 0;
        int channels = 1;
        const PcmBuffer* pcm = nullptr;
        ClipStream* stream = nullptr;
        uint32_t epoch = 0;
    };
    void Apply(const MixerCommand& c);
    void Finish(int slot);
    void MixVoice(Voice& v, float* out, int frames);
    void MixSpan(const float* src, int srcChannels, float* out, int frames, float g0, float step);

    int _rate;
    int _channels;
    Voice _voices[kVoices];
    bool _globalPause = false;
    float _master = 1;
    int64_t _rendered = 0;
    int64_t _pausedFrames = 0;
    AudioClock _clock;

    SpscQueue<MixerCommand, kQueueSize> _commands;
    std::array<std::atomic<uint32_t>, kVoices> _finished{};
    std::array<std::atomic<uint64_t>, kVoices> _position{};  // generation (20 bits) << 44 | frames
    std::atomic<int64_t> _renderedPublic{0};
    std::atomic<int> _activePublic{0};
};

}  // namespace engine
