#pragma once
// Plays another song or analysis in the game scene: a file overlay on the resource files puts
// the player's files at the resource path of the built-in song ("Music/Song"), so the game
// scene loads them as it loads the song that ships with the game. A song without an analysis
// is analysed when the scene first reads the analysis, with the result cached in the persistent
// data folder under the file's content hash.
#include <filesystem>
#include <memory>
#include <string>

#include "App/Options.h"
#include "Engine/core/Service.h"

namespace app {

class SongOverride : public engine::Service {
public:
    explicit SongOverride(engine::World& world) : _world(world) {}

    // The resource path whose clip and analysis the game scene's music clock plays.
    static constexpr const char* kSongResource = "Music/Song";

    // Checks the files and lays the overlay over the packed files under `assetsFolder`; false
    // with a message when a file cannot be read or the song cannot be decoded.
    bool Prepare(const Options& options, const std::filesystem::path& assetsFolder, std::string& error);

    // Set when the song could not be analysed; the runner stops with this message.
    const std::string& fatalError() const { return _state->fatal; }

private:
    // Shared with the overlay, which may make the analysis after this service is gone.
    struct State {
        std::string fatal;
    };

    engine::World& _world;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace app
