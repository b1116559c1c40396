#pragma once
// The world's audio service: owns the output device, the mixer that runs on it, the audio clock
// and (on a real device) the decoder thread that keeps streamed clips ahead of the mixer.
//
// Main-thread work happens in OnLateUpdate: field changes of the sources go to the mixer,
// finished voices give their slots back, stream problems are logged.
//
// The headless host: a new system opens a VirtualAudioDevice (48 kHz stereo) and pulls it itself
// at the end of every frame (OnEndFrame) with the frame's unscaled delta, so a world that ticks
// frames of 1/60 s renders exactly 800 frames of sound per frame and needs no call of its own.
// Turn `pullVirtualDevice` off to drive virtualDevice()->Advance / RenderFrames by hand.
// The desktop host calls OpenInBackground(std::make_unique<SdlAudioDevice>()) once at boot.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/audio/AudioDevice.h"
#include "Engine/audio/Mixer.h"
#include "Engine/core/Log.h"
#include "Engine/core/Service.h"

namespace engine {

class World;
class AudioClip;
class AudioSource;
class ClipStream;
class VirtualAudioDevice;
struct PcmBuffer;

// One voice of the mixer as the main thread knows it: a slot and the generation it was started with.
struct VoiceHandle {
    int slot = -1;
    uint32_t generation = 0;
    explicit operator bool() const { return slot >= 0; }
};

// Which volume control a source answers to besides its own: the player's music or effects volume.
enum class AudioGroup : int32_t { Effects = 0, Music = 1 };

struct VoiceStart {
    float gain = 1;
    bool loop = false;
    bool paused = false;
    // Keep the voice's position on the audio clock: it starts where the clock stood when it was
    // asked for, not where the next buffer happens to begin (music that game time follows).
    bool alignToClock = false;
};

class AudioSystem : public Service {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the output device; every voice stops. When the device fails to open, a virtual
    // device takes its place (the game runs silent) and the result is false. A device still
    // opening in the background is waited for and closed unused.
    bool Open(std::unique_ptr<AudioDevice> device, const AudioFormat& wanted = AudioFormat{});
    // Opens `device` on a thread of its own and returns at once, so that a slow output (a sound
    // server that does not answer, buffer sizes tried on silence) keeps no frame waiting. Every
    // voice stops now, as with Open, and a silent virtual device stands in until the new one is
    // taken: in the first late update after the open ended, or at once (waiting for the open) when
    // a sound starts or the clock, the latency or the device is asked for before then. So nothing
    // plays on or is timed by the stand-in. The open's log lines are held and written on the
    // calling thread when the device is taken; a failed open leaves the game silent, as with Open.
    // The device must not call its renderer before Start, and touches nothing but `device`
    // while it opens.
    void OpenInBackground(std::unique_ptr<AudioDevice> device, const AudioFormat& wanted = AudioFormat{});
    // True while a background open has not been taken yet.
    bool opening() const { return _opening != nullptr; }
    // Waits for a background open and takes its device; nothing when none is under way. The
    // result of that open (true when none was under way).
    bool FinishOpening();
    AudioDevice& device() {
        if (_opening) FinishOpening();
        return *_device;
    }
    // The virtual device, or null when a real one is open (the stand-in while one opens).
    VirtualAudioDevice* virtualDevice() { return _virtual; }
    bool pullVirtualDevice = true;
    // On the virtual device only: when false, streamed clips are not decoded; they play out as
    // silence with every position and end as usual. The fast headless runner uses this.
    bool decodeVirtualStreams = true;
    // On the virtual device only: when false, clips in memory play out as silence too, and a clip
    // that decodes on first play is never decoded.
    bool decodeVirtualClips = true;

    int sampleRate() const { return _mixer->sampleRate(); }
    int channels() const { return _mixer->channels(); }

    // The audio clock, seconds (see AudioClock): it keeps counting through the global pause.
    double dspTime();
    // The audio clock without the time spent in the global pause.
    double dspTimeExcludingPause();
    // How far what is heard trails the audio clock, seconds: the device's output latency, or 0
    // (with one info line per device) when it reports none.
    double outputLatency();

    // The global audio pause: silences every voice, keeps their positions.
    void SetPause(bool paused);
    bool pause() const { return _paused; }
    void SetMasterVolume(float volume);
    float masterVolume() const { return _master; }
    // 0 to 1, over the volume of every source in `group`; sources take a change in the next
    // late update.
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const { return _groups[static_cast<size_t>(group) & 1]; }

    // ---- voices (main thread) ----
    // Starts a clip; an empty handle when there is nothing to play or no voice is free.
    VoiceHandle StartVoice(const std::shared_ptr<AudioClip>& clip, const VoiceStart& start);
    void StopVoice(VoiceHandle voice);
    void PauseVoice(VoiceHandle voice, bool paused);
    void SetVoiceGain(VoiceHandle voice, float gain);
    void SetVoiceLoop(VoiceHandle voice, bool loop);
    // True once the voice has ended (played out, stopped, or replaced); true for an empty handle.
    bool IsVoiceFinished(VoiceHandle voice) const;
    // Playback position in frames of the output rate; 0 until the mixer has started the voice.
    int64_t VoicePosition(VoiceHandle voice) const;
    int freeVoices() const { return static_cast<int>(_freeSlots.size()); }

    // Sources with voices register, so that their field changes reach the mixer each frame.
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

    void OnLateUpdate(World& world) override;
    void OnEndFrame(World& world) override;

    Mixer& mixer() { return *_mixer; }
    // Feeds every stream in use; the decoder thread calls it on a real device, the virtual
    // device before each of its callbacks.
    void PumpStreams();

private:
    struct Slot {
        bool used = false;
        uint32_t generation = 0;
        std::shared_ptr<PcmBuffer> pcm;  // keeps the samples alive while the mixer reads them
        std::shared_ptr<ClipStream> stream;
    };
    // Forwards the device's callbacks to the current mixer.
    struct Renderer final : AudioRenderer {
        AudioSystem* owner = nullptr;
        void Render(float* out, int frames, double timestamp) override {
            owner->_mixer->Render(out, frames, timestamp);
        }
    };

    // A device opening on its own thread; the thread only touches this.
    struct PendingOpen {
        std::unique_ptr<AudioDevice> device;
        AudioFormat wanted;
        std::vector<LogRecord> held;  // the open's log lines
        bool ok = false;
        std::atomic<bool> done{false};
        std::thread thread;
    };
    // Stops every voice before a new device is opened.
    void StopVoicesForNewDevice();
    // Makes `device` (opened or failed, as `ok` says) the output, a new mixer on it.
    bool Install(std::unique_ptr<AudioDevice> device, bool ok, const AudioFormat& wanted);
    // Waits for the opening thread and writes out its log lines.
    void JoinOpening();
    // Waits for a background open and closes its device unused.
    void AbandonOpening();

    void Send(const MixerCommand& command);
    void FlushCommands();
    void Sweep();
    void ReleaseSlot(int slot);
    bool StreamInUse(const ClipStream* stream, int exceptSlot) const;
    void AddToPump(const std::shared_ptr<ClipStream>& stream);
    void RemoveFromPump(const ClipStream* stream);
    void CloseDevice();
    void StartDecoderThread();
    void StopDecoderThread();
    void DecoderLoop();
    bool VoiceMatches(VoiceHandle voice) const;

    std::unique_ptr<AudioDevice> _device;
    std::unique_ptr<PendingOpen> _opening;
    // The voices' generations when the last device was left: finished on the next mixer.
    std::array<uint32_t, Mixer::kVoices> _finishedGenerations{};
    VirtualAudioDevice* _virtual = nullptr;
    std::unique_ptr<Mixer> _mixer;
    Renderer _renderer;
    std::deque<MixerCommand> _overflow;  // commands the full queue could not take yet

    std::array<Slot, Mixer::kVoices> _slots;
    std::vector<int> _freeSlots;
    std::vector<AudioSource*> _sources;
    bool _paused = false;
    float _master = 1;
    std::array<float, 2> _groups{1, 1};  // by AudioGroup
    bool _warnedNoVoice = false;
    bool _toldNoLatency = false;

    // Streams the producer keeps filled; guarded by _pumpMutex (main thread and decoder thread).
    std::mutex _pumpMutex;
    std::condition_variable _pumpWake;
    std::vector<std::shared_ptr<ClipStream>> _pumpList;
    bool _pumpKick = false;
    bool _stopDecoder = false;
    std::thread _decoder;
};

}  // namespace engine
