#pragma once
// The services around the levels, added at boot so that they see every frame from the first:
// the song list, the play session (chosen song, retries, results), best scores and settings.
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace game {

// `commandLineSong`: a song file given on the command line, whose runs are filed under its key.
void AddLibraryServices(engine::World& world, const std::optional<std::string>& commandLineSong);

}  // namespace game
