/*
 * Fades an AudioSource by giving the generic property tween a getter and setter for its volume;
 * the tween calls them, and nothing is stored here.
 */
#include "Engine/tween/AudioTweens.h"

#include "Engine/audio/AudioSource.h"
#include "Engine/tween/PropertyTween.h"

namespace engine {

namespace {
struct SourceVolume {
    using Target = AudioSource;
    using Value = float;
    static float Get(const AudioSource& s) { return s.volume(); }
    static void Set(AudioSource& s, float v) { s.SetVolume(v); }
};
}  // namespace

// A source that is not alive gives an empty Tween.
Tween Tweens::VolumeTo(AudioSource* source, float volume, float duration) {
    return MakePropertyTween<SourceVolume>(source, volume, duration);
}

}  // namespace engine
