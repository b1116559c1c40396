/*
 * Hands the registry the audio source and listener types, each under the name that the type itself
 * declares.
 */
#include "Engine/audio/Register.h"

#include "Engine/audio/AudioListener.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>(AudioSource::kTypeName);
    registry.Register<AudioListener>(AudioListener::kTypeName);
}

}  // namespace engine
