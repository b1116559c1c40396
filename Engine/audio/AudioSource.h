#pragma once
// A sound emitter on a scene object: one main clip (Play, Stop, Pause, looping, volume) and any
// number of one-shots mixed on top of it. Disabling or destroying the source stops its voices.
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/core/Component.h"
#include "Engine/core/Reflection.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    const char* TypeName() const override { return "AudioSource"; }
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;         // read when the clip starts and whenever it changes while playing
    bool playOnAwake = false;  // plays the clip whenever the source becomes enabled
    bool mute = false;         // silent, but the clip goes on playing
    // The player's volume control it follows too (music or effects); effects unless set.
    AudioGroup group = AudioGroup::Effects;

    float volume() const { return _volume; }
    // 0 to 1; scales the main clip and the one-shots.
    void SetVolume(float volume);

    // Plays the clip from its start, replacing the main clip if it is playing; one-shots go on.
    void Play();
    // Plays `oneShot` once on top of whatever the source plays, at volume() * volumeScale.
    // On a paused source it starts paused.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds every voice of the source where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    // True while the main clip or a one-shot is playing and the source is not paused. A clip
    // that does not loop stops being played once it has played its length. The global audio
    // pause does not change it.
    bool isPlaying() const;
    // Position of the main clip in seconds (0 when it is not playing).
    float time() const;

    static constexpr auto Fields() {
        return std::tuple{engine::Field("clip", &AudioSource::clip),
                          engine::Field("volume", &AudioSource::_volume),
                          engine::Field("loop", &AudioSource::loop),
                          engine::Field("playOnAwake", &AudioSource::playOnAwake),
                          engine::Field("mute", &AudioSource::mute),
                          engine::Field("group", &AudioSource::group)};
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceHandle voice;
        float scale = 1;
    };
    AudioSystem* System();
    // Each frame: field changes (loop, mute, a volume written by a file) go to the mixer.
    void SyncToMixer(AudioSystem& system);
    bool CanPlay(const char* what) const;
    float Gain(float scale) const;
    void Detach();

    float _volume = 1;
    VoiceHandle _main;
    std::vector<OneShot> _oneShots;
    bool _paused = false;
    bool _sentLoop = false;
    float _sentGain = 1;
    AudioSystem* _system = nullptr;  // set when the source first plays; cleared by the system's end
};

}  // namespace engine
