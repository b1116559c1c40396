/*
 * Forwards readings to the AudioSystem of the current world, looked up afresh on each call through
 * one helper. A null world or system yields a fixed fallback; the rate's is not zero, so dividing
 * by it stays defined.
 */
#include "Engine/audio/AudioSettings.h"

#include "Engine/audio/AudioSystem.h"
#include "Engine/core/World.h"

namespace engine {

namespace {
AudioSystem* CurrentAudio() {
    World* w = World::Current();
    return w ? w->Find<AudioSystem>() : nullptr;
}
}  // namespace

double AudioSettings::dspTime() {
    AudioSystem* audio = CurrentAudio();
    return audio ? audio->dspTime() : 0.0;
}

double AudioSettings::dspTimeExcludingPause() {
    AudioSystem* audio = CurrentAudio();
    return audio ? audio->dspTimeExcludingPause() : 0.0;
}

double AudioSettings::outputLatency() {
    AudioSystem* audio = CurrentAudio();
    return audio ? audio->outputLatency() : 0.0;
}

int AudioSettings::outputSampleRate() {
    AudioSystem* audio = CurrentAudio();
    return audio ? audio->sampleRate() : 48000;
}

}  // namespace engine
