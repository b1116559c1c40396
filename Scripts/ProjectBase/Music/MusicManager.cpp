/*
 * Plays one background track and separate effect sounds through audio sources it creates on scene
 * objects. A play request only starts a load through ResManager; OnBgmClip or OnSoundClip does the
 * rest when the clip arrives. Effect sources stay in soundList until RecycleSound, called by the
 * update hub, finds them no longer playing or StopSound removes them. Objects and sources are held
 * by handles that test false once a scene load has destroyed them, so they are checked or remade
 * before use.
 */
#include "ProjectBase/Music/MusicManager.h"

#include <algorithm>

#include "ProjectBase/Mono/MonoController.h"
#include "ProjectBase/ResManager/ResManager.h"

namespace game {

MusicManager::MusicManager() {
    if (MonoController* hub = MonoController::Instance())
        hub->AddUpdateListener(Callback<>::Bind(this, &MusicManager::RecycleSound));
}

AudioSource* MusicManager::BgmSource() {
    // The handle tests false both before the first use and after the object died, so one branch
    // covers both. Without a current world the result is null.
    if (!bgm)
        if (World* world = World::Current()) {
            bgm = Handle<AudioSource>(world->CreateGameObject("BGM")->AddComponent<AudioSource>());
            bgm->group = AudioGroup::Music;  // follows the player's music volume
        }
    return bgm.Get();
}

GameObject* MusicManager::SoundHolder() {
    if (!soundObj)
        if (World* world = World::Current())
            soundObj = Handle<GameObject>(world->CreateGameObject("soundObject"));
    return soundObj.Get();
}

void MusicManager::PlayBGM(const std::string& path) {
    BgmSource();
    ResManager::Instance().LoadAsync<AudioClip>(
        path, [this](std::shared_ptr<AudioClip> clip) { OnBgmClip(std::move(clip)); });
}

void MusicManager::OnBgmClip(std::shared_ptr<AudioClip> clip) {
    // A scene load may have taken the BGM object meanwhile: the track goes on a new one.
    AudioSource* source = BgmSource();
    if (!source) return;
    source->clip = std::move(clip);
    source->loop = true;
    source->SetVolume(1.0f);
    // A null clip still replaces the previous one above, but nothing is started for it.
    if (source->clip && source->isActiveAndEnabled()) source->Play();
}

void MusicManager::StopBGM() {
    if (bgm) bgm->Stop();
}

void MusicManager::PauseBGM() {
    if (bgm) bgm->Pause();
}

void MusicManager::ChangeBGMVolume(float volum) {
    bgmVolume = volum;
    if (bgm) bgm->SetVolume(volum);
}

void MusicManager::PlaySound(const std::string& path, bool isLoop, SourceCallback callback) {
    SoundHolder();
    // Tested at the request, not on arrival: a sound already loading still plays if the flag is
    // cleared meanwhile.
    if (!soundEnabled) return;
    ResManager::Instance().LoadAsync<AudioClip>(
        path, [this, isLoop, callback = std::move(callback)](std::shared_ptr<AudioClip> clip) {
            OnSoundClip(std::move(clip), isLoop, callback);
        });
}

void MusicManager::OnSoundClip(std::shared_ptr<AudioClip> clip, bool isLoop, const SourceCallback& callback) {
    // A clip that arrives after its holder died goes on the holder of the current scene.
    GameObject* holder = SoundHolder();
    if (!holder) return;
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    // Read on arrival, so a ChangeSoundVolume made while the clip was loading counts.
    source->SetVolume(soundVolume);
    source->loop = isLoop;
    // Without a clip (nothing at the path) it plays nothing and goes at the next recycling.
    if (source->clip && source->isActiveAndEnabled()) source->Play();
    soundList.push_back(Handle<AudioSource>(source));
    // Called after the source is listed, so the callback can already pass it to StopSound.
    if (callback) callback(source);
}

void MusicManager::StopSound(AudioSource* asource, bool immediate) {
    if (!asource) return;
    // Only listed effect sources are accepted; the BGM source or one already recycled is left
    // alone.
    auto it = std::find_if(soundList.begin(), soundList.end(),
                           [asource](const Handle<AudioSource>& h) { return h.Get() == asource; });
    if (it == soundList.end()) return;
    if (!immediate) {
        // With looping off the current pass runs out, and RecycleSound then finds the source idle
        // and destroys it.
        asource->loop = false;
        return;
    }
    Destroy(asource);
    soundList.erase(it);
    asource->Stop();
}

void MusicManager::ChangeSoundVolume(float v) {
    soundVolume = v;
    for (auto& h : soundList)
        if (h) h->SetVolume(v);
}

void MusicManager::RecycleSound() {
    // One pass: finished sources go at the end of the frame; sources that died with their holder
    // are dropped without being touched.
    std::erase_if(soundList, [](const Handle<AudioSource>& h) {
        AudioSource* s = h.Get();
        if (!s) return true;
        if (s->isPlaying()) return false;
        Destroy(s);
        return true;
    });
}

void MusicManager::MoveSound() {
    PlaySound("sounds/move_" + std::to_string(move_Idx), false);
    move_Idx = move_Idx <= 1 ? 2 : 1;
}

void MusicManager::CollectSound() {
    PlaySound("sounds/collect_" + std::to_string(collect_Idx), false);
    // Climbs by one per call and stays at 10: the tenth call and later ones play "collect_10"
    // until ResetCollectIdx.
    collect_Idx = std::min(collect_Idx + 1, 10);
}

void MusicManager::ResetCollectIdx() {
    collect_Idx = 1;
}

void MusicManager::DealSound() {
    PlaySound("sounds/deal", false);
}
void MusicManager::HintSound() {
    PlaySound("sounds/hint", false);
}
void MusicManager::MagicSound() {
    PlaySound("sounds/magic", false);
}
void MusicManager::UndoSound() {
    PlaySound("sounds/undo", false);
}
void MusicManager::AutoCompleteShowSound() {
    PlaySound("sounds/auto_complete_show", false);
}

void MusicManager::AutoCompleteSound() {
    // A looping source does not run out by itself, so its handle is kept for
    // AutoCompleteSoundStop.
    PlaySound("sounds/auto_complete_show", true,
              [this](AudioSource* source) { autoComplete = Handle<AudioSource>(source); });
}

void MusicManager::AutoCompleteSoundStop() {
    // An unset handle, or one whose source has died, gives null, which StopSound ignores.
    StopSound(autoComplete.Get(), true);
}

// isWinPanel matters only on opening; closing a win panel plays "dlg_close" too.
void MusicManager::PanelSound(bool isOpen, bool isWinPanel) {
    if (!isOpen)
        PlaySound("sounds/dlg_close", false);
    else if (isWinPanel)
        PlaySound("sounds/win", false);
    else
        PlaySound("sounds/dlg_open", false);
}

void MusicManager::CrowSound() {
    PlaySound("sounds/crown_show", false);
}
void MusicManager::ErroSound() {
    PlaySound("sounds/error", false);
}

}  // namespace game
