#include "Library/RegisterLibrary.h"

#include "Engine/audio/AudioSystem.h"
#include "Engine/core/World.h"
#include "Library/BestScores.h"
#include "Library/PlaySession.h"
#include "Library/SettingsStore.h"
#include "Library/SongLibrary.h"
#include "UI/HostEvents.h"

namespace game {

void AddLibraryServices(engine::World& world, const std::optional<std::string>& commandLineSong) {
    // The volumes reach every sound now and after each change: the song and title music follow
    // the music volume, every other source the effects volume.
    world.Get<SettingsStore>().Listen([&world](const GameSettings& s) {
        auto& audio = world.Get<engine::AudioSystem>();
        audio.SetGroupVolume(engine::AudioGroup::Music, s.musicVolume);
        audio.SetGroupVolume(engine::AudioGroup::Effects, s.effectsVolume);
    });
    world.Get<BestScores>();
    world.Get<SongLibrary>();
    world.Get<HostEvents>();
    auto& session = world.Get<PlaySession>();
    session.SetDifficulty(world.Get<SettingsStore>().current().defaultDifficulty);
    if (commandLineSong) session.UseCommandLineSong(*commandLineSong);
}

}  // namespace game
