#pragma once
// Fade of an audio source's volume.
#include "Engine/tween/Tween.h"

namespace engine {

class AudioSource;

namespace Tweens {

Tween VolumeTo(AudioSource* source, float volume, float duration);

}  // namespace Tweens
}  // namespace engine
