/*
 * Turns a component's play, stop and pause calls into voice commands on the world's AudioSystem.
 * The source attaches itself on its first play and keeps handles to its voices. From then on the
 * system calls SyncToMixer each frame, which finds changed fields by comparing them with the last
 * values sent. Detach ends the link from this side; the system's destructor clears _system from
 * the other.
 */
#include "Engine/audio/AudioSource.h"

#include <algorithm>

#include "Engine/core/GameObject.h"
#include "Engine/core/Log.h"
#include "Engine/core/World.h"

namespace engine {

AudioSource::~AudioSource() {
    Detach();
}

AudioSystem* AudioSource::System() {
    if (!_system && gameObject()) {
        _system = &world().Get<AudioSystem>();
        _system->AddSource(this);
    }
    return _system;
}

// Stop comes first because it needs _system to reach the voices. OnDestroy and the destructor both
// come here; the second call finds _system null and returns.
void AudioSource::Detach() {
    if (!_system) return;
    Stop();
    _system->RemoveSource(this);
    _system = nullptr;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource on '") + name + "': cannot " + what + " while disabled");
    return false;
}

// With volume 0.5, scale 0.5 and group volume 0.8 the gain is 0.2.
float AudioSource::Gain(float scale) const {
    if (mute) return 0.0f;
    return _volume * scale * (_system ? _system->groupVolume(group) : 1.0f);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_system) SyncToMixer(*_system);
}

void AudioSource::Play() {
    if (!clip || clip->empty() || !CanPlay("play")) return;
    AudioSystem* system = System();
    if (!system) return;
    system->StopVoice(_main);
    // Play lifts a pause of the whole source, so held one-shots must resume here; a later UnPause
    // would return early with _paused already false.
    if (_paused) {
        _paused = false;
        for (auto& o : _oneShots)
            system->PauseVoice(o.voice, false);
    }
    VoiceStart start;
    start.gain = Gain(1);
    start.loop = loop;
    start.alignToClock = true;
    _main = system->StartVoice(clip, start);
    _sentLoop = loop;
    _sentGain = Gain(1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || oneShot->empty() || !CanPlay("play a one-shot")) return;
    AudioSystem* system = System();
    if (!system) return;
    VoiceStart start;
    start.gain = Gain(volumeScale);
    start.paused = _paused;
    VoiceHandle voice = system->StartVoice(oneShot, start);
    if (voice) _oneShots.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    _paused = false;
    if (!_system) return;
    _system->StopVoice(_main);
    _main = {};
    for (auto& o : _oneShots)
        _system->StopVoice(o.voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (_paused) return;
    // Set even before the source is attached, so that a first one-shot then starts held.
    _paused = true;
    if (!_system) return;
    _system->PauseVoice(_main, true);
    for (auto& o : _oneShots)
        _system->PauseVoice(o.voice, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (!_system) return;
    _system->PauseVoice(_main, false);
    for (auto& o : _oneShots)
        _system->PauseVoice(o.voice, false);
}

bool AudioSource::isPlaying() const {
    if (!_system || _paused) return false;
    if (_main && !_system->IsVoiceFinished(_main)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&](const OneShot& o) { return !_system->IsVoiceFinished(o.voice); });
}

float AudioSource::time() const {
    if (!_system || !_main || _system->IsVoiceFinished(_main)) return 0;
    // Divided as double: float holds whole frame counts exactly only up to 16777216, about 349
    // seconds at 48000 Hz.
    return static_cast<float>(static_cast<double>(_system->VoicePosition(_main)) / _system->sampleRate());
}

void AudioSource::SyncToMixer(AudioSystem& system) {
    std::erase_if(_oneShots, [&](const OneShot& o) { return system.IsVoiceFinished(o.voice); });
    if (loop != _sentLoop) {
        system.SetVoiceLoop(_main, loop);
        _sentLoop = loop;
    }
    // Gain(1) combines volume, mute and group volume, so one comparison catches a change in them;
    // one-shots are then sent the gain with their own scale.
    float gain = Gain(1);
    if (gain != _sentGain) {
        system.SetVoiceGain(_main, gain);
        for (auto& o : _oneShots)
            system.SetVoiceGain(o.voice, Gain(o.scale));
        _sentGain = gain;
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Detach();
}

}  // namespace engine
