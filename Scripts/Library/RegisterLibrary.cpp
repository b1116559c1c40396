#include "Library/RegisterLibrary.h"

#include "Engine/core/World.h"
#include "Library/BestScores.h"
#include "Library/PlaySession.h"
#include "Library/SettingsStore.h"
#include "Library/SongLibrary.h"
#include "UI/HostEvents.h"

namespace game {

void AddLibraryServices(engine::World& world, const std::optional<std::string>& commandLineSong) {
    world.Get<SettingsStore>();
    world.Get<BestScores>();
    world.Get<SongLibrary>();
    world.Get<HostEvents>();
    auto& session = world.Get<PlaySession>();
    session.SetDifficulty(world.Get<SettingsStore>().current().defaultDifficulty);
    if (commandLineSong) session.UseCommandLineSong(*commandLineSong);
}

}  // namespace game
