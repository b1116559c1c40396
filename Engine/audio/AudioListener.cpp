/*
 * Static switches that act on the AudioSystem of World::Current(). The setters do nothing without
 * a world; the getters use Find and fall back to not paused and volume 1 when the world or its
 * audio system is absent.
 */
#include "Engine/audio/AudioListener.h"

#include "Engine/audio/AudioSystem.h"
#include "Engine/core/World.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    if (World* w = World::Current()) w->Get<AudioSystem>().SetPause(paused);
}

bool AudioListener::pause() {
    World* w = World::Current();
    AudioSystem* audio = w ? w->Find<AudioSystem>() : nullptr;
    return audio && audio->pause();
}

void AudioListener::SetVolume(float volume) {
    if (World* w = World::Current()) w->Get<AudioSystem>().SetMasterVolume(volume);
}

float AudioListener::volume() {
    World* w = World::Current();
    AudioSystem* audio = w ? w->Find<AudioSystem>() : nullptr;
    return audio ? audio->masterVolume() : 1.0f;
}

}  // namespace engine
