/*
 * Owns the output device, the mixer and the voice slots, and carries the game's sound calls to the
 * mixer as queued commands. StartVoice takes a free slot, keeps the clip's data alive there and
 * sends a Play; the mixer reports finished generations back, and Sweep then frees the slot.
 * Streamed clips sit in a list guarded by _pumpMutex and are pumped by a decoder thread, the
 * virtual device's hook or the host. A device change runs StopVoicesForNewDevice before Install,
 * which builds a new mixer for the granted format.
 */
#include "Engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/audio/ClipStream.h"
#include "Engine/audio/PcmBuffer.h"
#include "Engine/audio/VirtualAudioDevice.h"
#include "Engine/core/Log.h"
#include "Engine/core/World.h"

namespace engine {

namespace {
// How often the decoder thread looks at the streams: far below the second they hold.
constexpr auto kDecoderPeriod = std::chrono::milliseconds(5);
// Callbacks of the virtual device; larger ones would only delay stream feeding.
constexpr int kVirtualBufferFrames = 1024;

// Compared by signed difference, so the test survives wrap-around: finished 7 against 8 gives -1,
// still running; finished 2 against 4294967295 gives 3, finished. It holds while the two are less
// than 2^31 apart.
bool Finished(uint32_t finishedGeneration, uint32_t generation) {
    return static_cast<int32_t>(finishedGeneration - generation) >= 0;
}
}  // namespace

AudioSystem::AudioSystem(World&) {
    _renderer.owner = this;
    AudioFormat format;
    format.bufferFrames = kVirtualBufferFrames;
    Open(std::make_unique<VirtualAudioDevice>(), format);
}

// The opening thread, the device and the decoder are stopped before the members they use go away.
// Clearing _system lets a source that outlives the system detach without touching it.
AudioSystem::~AudioSystem() {
    AbandonOpening();
    CloseDevice();
    StopDecoderThread();
    for (AudioSource* s : _sources)
        s->_system = nullptr;
}

void AudioSystem::CloseDevice() {
    if (_device) _device->Close();
}

bool AudioSystem::Open(std::unique_ptr<AudioDevice> device, const AudioFormat& wanted) {
    AbandonOpening();
    StopVoicesForNewDevice();
    const bool ok = device && device->Open(wanted, _renderer);
    return Install(std::move(device), ok, wanted);
}

// Opens the device on its own thread while the game runs on. The result is taken by FinishOpening,
// either from OnLateUpdate once done is set or earlier, with a wait, by a call that needs the real
// device.
void AudioSystem::OpenInBackground(std::unique_ptr<AudioDevice> device, const AudioFormat& wanted) {
    AbandonOpening();
    if (!device) {
        Open(nullptr, wanted);
        return;
    }
    // Until the device is taken a silent virtual one stands in, on which nothing is started.
    StopVoicesForNewDevice();
    auto standIn = std::make_unique<VirtualAudioDevice>();
    AudioFormat standInFormat = wanted;
    standInFormat.bufferFrames = kVirtualBufferFrames;
    standIn->Open(standInFormat, _renderer);
    Install(std::move(standIn), true, standInFormat);
    _opening = std::make_unique<PendingOpen>();
    _opening->device = std::move(device);
    _opening->wanted = wanted;
    PendingOpen* pending = _opening.get();
    AudioRenderer* renderer = &_renderer;
    try {
        pending->thread = std::thread([pending, renderer] {
            Debug::HoldOnThisThread(&pending->held);
            pending->ok = pending->device->Open(pending->wanted, *renderer);
            Debug::HoldOnThisThread(nullptr);
            pending->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        // No thread to be had: the open waits here instead.
        std::unique_ptr<AudioDevice> later = std::move(pending->device);
        // The device was moved out first, since _opening owns it and is destroyed here.
        _opening.reset();
        Debug::LogWarning(std::string("Audio device opens on the main thread: ") + e.what());
        Open(std::move(later), wanted);
    }
}

void AudioSystem::AbandonOpening() {
    if (!_opening) return;
    JoinOpening();
    // A device replaced (or a game quit) before it was taken is closed without ever playing.
    _opening->device->Close();
    _opening.reset();
}

void AudioSystem::JoinOpening() {
    if (_opening->thread.joinable()) _opening->thread.join();
    for (const LogRecord& line : _opening->held) {
        if (line.level == LogLevel::Error)
            Debug::LogError(line.message);
        else if (line.level == LogLevel::Warning)
            Debug::LogWarning(line.message);
        else
            Debug::Log(line.message);
    }
    _opening->held.clear();
}

// Blocks while the open is still running; OnLateUpdate avoids that by testing done first. Returns
// true when nothing is pending, and false when the open failed and Install put a virtual device
// in.
bool AudioSystem::FinishOpening() {
    if (!_opening) return true;
    JoinOpening();
    std::unique_ptr<PendingOpen> pending = std::move(_opening);
    StopVoicesForNewDevice();
    return Install(std::move(pending->device), pending->ok, pending->wanted);
}

void AudioSystem::StopVoicesForNewDevice() {
    // The device closes first so that no callback reads the clips and streams released below, and
    // the decoder ends before the pump list is emptied.
    CloseDevice();
    StopDecoderThread();
    // Every voice of the old device ends; their generations stay finished on the new mixer.
    std::array<uint32_t, Mixer::kVoices> generations{};
    _freeSlots.clear();
    // Counts down so that pop_back hands out slot 0 first.
    for (int i = Mixer::kVoices - 1; i >= 0; --i) {
        ReleaseSlot(i);
        // Marking the current generation finished ends old handles: a slot at 7 is seeded with 7,
        // so a handle of 7 differs by 0 and reads as finished, while the next voice, 8, differs by
        // -1 and runs.
        generations[i] = _slots[i].generation;
        _freeSlots.push_back(i);
    }
    _overflow.clear();
    {
        std::lock_guard lock(_pumpMutex);
        _pumpList.clear();
    }
    _finishedGenerations = generations;
}

// Puts the device in place, or a virtual one when the open failed, so _device and _mixer are set
// afterwards either way. Expects the old device closed and the decoder joined.
bool AudioSystem::Install(std::unique_ptr<AudioDevice> device, bool ok, const AudioFormat& wanted) {
    const std::array<uint32_t, Mixer::kVoices> generations = _finishedGenerations;
    if (!ok) {
        if (device) Debug::LogError("Audio device '" + device->name() + "' failed to open; sound is off");
        device = std::make_unique<VirtualAudioDevice>();
        AudioFormat fallback = wanted;
        fallback.bufferFrames = kVirtualBufferFrames;
        device->Open(fallback, _renderer);
    }
    _device = std::move(device);
    _toldNoLatency = false;
    _virtual = dynamic_cast<VirtualAudioDevice*>(_device.get());
    AudioFormat got = _device->format();
    _mixer = std::make_unique<Mixer>(got.sampleRate, got.channels, got.bufferFrames, _device->realtime());
    _mixer->SetFinishedGenerations(generations);
    // The new mixer has none of the earlier settings, so the kept pause state and master volume
    // are sent again before the device starts.
    MixerCommand pause;
    pause.type = MixerCommand::Type::SetGlobalPause;
    pause.flag = _paused;
    _mixer->Submit(pause);
    MixerCommand master;
    master.type = MixerCommand::Type::SetMasterGain;
    master.gain = _master;
    _mixer->Submit(master);
    if (_virtual) {
        _virtual->beforeCallback = [this] {
            FlushCommands();
            if (decodeVirtualStreams) PumpStreams();
        };
    } else if (!_device->pulledByHost()) {
        StartDecoderThread();
    }
    // Start comes last: a real device may call the renderer on its own thread at once, so the
    // mixer and its first commands must be ready.
    _device->Start();
    return ok;
}

// ---------------------------------------------------------------- clock and pause

double AudioSystem::dspTime() {
    // Installing the pending device replaces the mixer, and the clock with it, so the open is
    // finished before the clock is read.
    if (_opening) FinishOpening();
    return _mixer->clock().Seconds(_device->Now());
}

double AudioSystem::dspTimeExcludingPause() {
    if (_opening) FinishOpening();
    return _mixer->clock().SecondsExcludingPause(_device->Now());
}

double AudioSystem::outputLatency() {
    if (_opening) FinishOpening();
    const double latency = _device->outputLatency();
    if (latency >= 0) return latency;
    if (!_toldNoLatency)
        Debug::Log("Audio device '" + _device->name() +
                   "' reports no output latency; judged presses use 0 ms");
    _toldNoLatency = true;
    return 0;
}

void AudioSystem::SetPause(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    MixerCommand c;
    c.type = MixerCommand::Type::SetGlobalPause;
    c.flag = paused;
    Send(c);
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    // The mask keeps the index at 0 or 1. No command is sent; sources pick the new volume up
    // through Gain at their next SyncToMixer.
    _groups[static_cast<size_t>(group) & 1] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    MixerCommand c;
    c.type = MixerCommand::Type::SetMasterGain;
    c.gain = _master;
    Send(c);
}

// ---------------------------------------------------------------- voices

VoiceHandle AudioSystem::StartVoice(const std::shared_ptr<AudioClip>& clip, const VoiceStart& start) {
    if (!clip || clip->empty()) return {};
    // Must precede the rate check and the slot choice, because taking the device replaces the
    // mixer and resets the slots.
    if (_opening) FinishOpening();
    if (clip->outputRate() != sampleRate()) {
        // Loaded before the device was open, or for another device: convert once, now.
        std::string error;
        // A stream that a voice is using is not converted under it, so the clip plays on at its
        // old rate; -1 exempts no slot from the search.
        if (clip->streamed() && StreamInUse(clip->stream().get(), -1)) {
            Debug::LogWarning("Audio clip '" + clip->name + "' plays at the wrong rate: it is in use");
        } else if (!clip->ConvertTo(sampleRate(), error)) {
            Debug::LogError("Audio clip '" + clip->name + "' could not be converted: " + error);
            return {};
        }
    }
    if (_freeSlots.empty()) Sweep();
    if (_freeSlots.empty()) {
        if (!_warnedNoVoice)
            Debug::LogWarning("No free audio voice: '" + clip->name + "' and later sounds are dropped");
        _warnedNoVoice = true;
        return {};
    }
    int slot = _freeSlots.back();
    _freeSlots.pop_back();
    Slot& s = _slots[slot];
    s.used = true;
    if (++s.generation == 0) ++s.generation;  // 0 never names a voice
    const bool silent = _virtual && !decodeVirtualClips && !clip->streamed();
    // The command carries raw pointers; the slot's shared_ptrs keep the data alive until
    // ReleaseSlot, which Sweep calls once the mixer reports the generation finished.
    s.pcm = silent ? nullptr : clip->pcm();
    s.stream = clip->stream();
    if (s.stream) AddToPump(s.stream);

    MixerCommand c;
    c.type = MixerCommand::Type::Play;
    c.slot = slot;
    c.generation = s.generation;
    c.gain = start.gain;
    c.flag = start.loop;
    c.pcm = s.pcm.get();
    c.stream = s.stream.get();
    if (silent) c.silentFrames = clip->outputFrames();
    if (start.alignToClock)
        c.alignFrame = static_cast<int64_t>(std::floor(_mixer->clock().Read(_device->Now()).frames));
    Send(c);
    VoiceHandle h{slot, s.generation};
    if (start.paused) PauseVoice(h, true);
    return h;
}

bool AudioSystem::VoiceMatches(VoiceHandle voice) const {
    return voice.slot >= 0 && voice.slot < Mixer::kVoices && _slots[voice.slot].used &&
           _slots[voice.slot].generation == voice.generation;
}

void AudioSystem::StopVoice(VoiceHandle voice) {
    if (!VoiceMatches(voice) || IsVoiceFinished(voice)) return;
    MixerCommand c;
    c.type = MixerCommand::Type::Stop;
    c.slot = voice.slot;
    c.generation = voice.generation;
    Send(c);
}

void AudioSystem::PauseVoice(VoiceHandle voice, bool paused) {
    if (!VoiceMatches(voice) || IsVoiceFinished(voice)) return;
    MixerCommand c;
    c.type = paused ? MixerCommand::Type::Pause : MixerCommand::Type::Resume;
    c.slot = voice.slot;
    c.generation = voice.generation;
    Send(c);
}

void AudioSystem::SetVoiceGain(VoiceHandle voice, float gain) {
    if (!VoiceMatches(voice) || IsVoiceFinished(voice)) return;
    MixerCommand c;
    c.type = MixerCommand::Type::SetGain;
    c.slot = voice.slot;
    c.generation = voice.generation;
    c.gain = gain;
    Send(c);
}

void AudioSystem::SetVoiceLoop(VoiceHandle voice, bool loop) {
    if (!VoiceMatches(voice) || IsVoiceFinished(voice)) return;
    MixerCommand c;
    c.type = MixerCommand::Type::SetLoop;
    c.slot = voice.slot;
    c.generation = voice.generation;
    c.flag = loop;
    Send(c);
}

// Works without VoiceMatches: a slot is reused only after its voice has finished, so an old handle
// is never newer than the finished generation.
bool AudioSystem::IsVoiceFinished(VoiceHandle voice) const {
    if (voice.slot < 0 || voice.slot >= Mixer::kVoices) return true;
    return Finished(_mixer->FinishedGeneration(voice.slot), voice.generation);
}

int64_t AudioSystem::VoicePosition(VoiceHandle voice) const {
    if (voice.slot < 0 || voice.slot >= Mixer::kVoices) return 0;
    return std::max<int64_t>(0, _mixer->Position(voice.slot, voice.generation));
}

void AudioSystem::Send(const MixerCommand& command) {
    // Submits directly only when nothing waits; otherwise a Stop could reach the mixer ahead of
    // the Play it belongs to.
    if (_overflow.empty() && _mixer->Submit(command)) return;
    _overflow.push_back(command);  // order is kept: later commands wait behind this one
}

void AudioSystem::FlushCommands() {
    while (!_overflow.empty() && _mixer->Submit(_overflow.front()))
        _overflow.pop_front();
}

void AudioSystem::ReleaseSlot(int slot) {
    Slot& s = _slots[slot];
    if (!s.used) return;
    s.used = false;
    s.pcm.reset();
    // Voices can share a stream, so it leaves the pump list with the last slot that uses it.
    if (s.stream) {
        std::shared_ptr<ClipStream> stream = std::move(s.stream);
        s.stream.reset();
        if (!StreamInUse(stream.get(), slot)) RemoveFromPump(stream.get());
    }
}

void AudioSystem::Sweep() {
    for (int i = 0; i < Mixer::kVoices; ++i) {
        Slot& s = _slots[i];
        if (!s.used || !Finished(_mixer->FinishedGeneration(i), s.generation)) continue;
        ReleaseSlot(i);
        _freeSlots.push_back(i);
        // With a slot free again, the next shortage warns anew.
        _warnedNoVoice = false;
    }
}

bool AudioSystem::StreamInUse(const ClipStream* stream, int exceptSlot) const {
    for (int i = 0; i < Mixer::kVoices; ++i)
        if (i != exceptSlot && _slots[i].used && _slots[i].stream.get() == stream) return true;
    return false;
}

// ---------------------------------------------------------------- sources and frame hooks

void AudioSystem::AddSource(AudioSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    std::erase(_sources, source);
}

void AudioSystem::OnLateUpdate(World&) {
    if (_opening && _opening->done.load(std::memory_order_acquire)) FinishOpening();
    for (AudioSource* s : _sources)
        s->SyncToMixer(*this);
    FlushCommands();
    Sweep();
    std::vector<std::shared_ptr<ClipStream>> streams;
    {
        std::lock_guard lock(_pumpMutex);
        streams = _pumpList;
    }
    for (auto& stream : streams)
        if (std::string problem = stream->TakeProblem(); !problem.empty())
            Debug::LogError("Audio clip '" + stream->name + "' failed while streaming: " + problem);
}

void AudioSystem::OnEndFrame(World& world) {
    if (_virtual && pullVirtualDevice) _virtual->Advance(world.time().unscaledDeltaTime);
}

// ---------------------------------------------------------------- streams

void AudioSystem::AddToPump(const std::shared_ptr<ClipStream>& stream) {
    std::lock_guard lock(_pumpMutex);
    if (std::find(_pumpList.begin(), _pumpList.end(), stream) == _pumpList.end()) _pumpList.push_back(stream);
    // Set under the lock, so a stream added while the decoder is busy pumping is noticed at its
    // next wait, which then returns at once.
    _pumpKick = true;
    _pumpWake.notify_one();
}

// A pump pass already running may hold a copy of the pointer and pump the stream once more; the
// copy keeps it alive.
void AudioSystem::RemoveFromPump(const ClipStream* stream) {
    std::lock_guard lock(_pumpMutex);
    std::erase_if(_pumpList, [&](const std::shared_ptr<ClipStream>& s) { return s.get() == stream; });
}

void AudioSystem::PumpStreams() {
    std::vector<std::shared_ptr<ClipStream>> streams;
    {
        std::lock_guard lock(_pumpMutex);
        if (_pumpList.empty()) return;
        // Pumping works on a copy so that decoding does not hold the lock against AddToPump and
        // RemoveFromPump.
        streams = _pumpList;
    }
    for (auto& s : streams)
        s->Pump();
}

// The flag is still true after an earlier stop. _decoder must be joined by now: assigning over a
// joinable std::thread ends the program.
void AudioSystem::StartDecoderThread() {
    {
        std::lock_guard lock(_pumpMutex);
        _stopDecoder = false;
    }
    _decoder = std::thread([this] { DecoderLoop(); });
}

void AudioSystem::StopDecoderThread() {
    if (!_decoder.joinable()) return;
    {
        std::lock_guard lock(_pumpMutex);
        _stopDecoder = true;
        _pumpWake.notify_one();
    }
    // Joined outside the lock, since the loop needs the mutex to see the flag.
    _decoder.join();
}

void AudioSystem::DecoderLoop() {
    std::vector<std::shared_ptr<ClipStream>> streams;
    std::unique_lock lock(_pumpMutex);
    while (!_stopDecoder) {
        streams = _pumpList;
        lock.unlock();
        for (auto& s : streams)
            s->Pump();
        // Drops the references before waiting; otherwise the idle thread would keep removed
        // streams alive.
        streams.clear();
        lock.lock();
        auto woken = [this] { return _stopDecoder || _pumpKick; };
        // Idle until a stream starts; while streams play, look at them every few milliseconds.
        if (_pumpList.empty())
            _pumpWake.wait(lock, woken);
        else
            _pumpWake.wait_for(lock, kDecoderPeriod, woken);
        _pumpKick = false;
    }
}

}  // namespace engine
