#pragma once
// The process-wide sound service: one looping background track on the object "BGM", and effect
// sounds, each on an audio source of its own under "soundObject", removed once it has played.
// Clips load over frames by resource path; the named effects play the "sounds/" clips.
//
//     MusicManager::Instance().PlayBGM("sounds/bgm");
//     MusicManager::Instance().soundEnabled = true;
//     MusicManager::Instance().MoveSound();   // "sounds/move_1", then "sounds/move_2", ...
//
// Both objects belong to the scene that was current when they were made; after a scene load the
// next call makes new ones, and sources that died with the old holder are dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/audio/AudioSource.h"
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class MusicManager : public SingletonBase<MusicManager> {
public:
    using SourceCallback = std::function<void(AudioSource*)>;

    // Registers the per-frame recycling with the update hub for the rest of the process.
    MusicManager();

    // Starts the track at `path` on the BGM source, looping, at volume 1, once its clip is loaded.
    void PlayBGM(const std::string& path);
    void StopBGM();
    void PauseBGM();
    // Recorded, and set on the BGM source when there is one.
    void ChangeBGMVolume(float volum);

    // Plays the clip at `path` on a new source (when effects are enabled) once it is loaded, and
    // hands that source to `callback`.
    void PlaySound(const std::string& path, bool isLoop, SourceCallback callback = nullptr);
    // Lets `asource` end its current pass, or (`immediate`) stops and removes it now.
    void StopSound(AudioSource* asource, bool immediate);
    // Sets every effect source's volume, and that of effects started later.
    void ChangeSoundVolume(float v);

    void MoveSound();
    void CollectSound();
    void ResetCollectIdx();
    void DealSound();
    void HintSound();
    void MagicSound();
    void UndoSound();
    void AutoCompleteShowSound();
    void AutoCompleteSound();
    void AutoCompleteSoundStop();
    void PanelSound(bool isOpen, bool isWinPanel);
    void CrowSound();
    void ErroSound();

    bool soundEnabled = false;  // effects play only while it is set

private:
    void RecycleSound();
    // The holder of the effect sources, made anew when the old one has died.
    GameObject* SoundHolder();
    AudioSource* BgmSource();
    void OnBgmClip(std::shared_ptr<AudioClip> clip);
    void OnSoundClip(std::shared_ptr<AudioClip> clip, bool isLoop, const SourceCallback& callback);

    Handle<AudioSource> bgm;
    float bgmVolume = 1;
    Handle<GameObject> soundObj;
    std::vector<Handle<AudioSource>> soundList;
    float soundVolume = 1;
    int32_t move_Idx = 1;
    int32_t collect_Idx = 1;
    Handle<AudioSource> autoComplete;
};

}  // namespace game
