#pragma once
// Plays another song or analysis in the game scene: a file overlay on the resource files puts
// the player's files at the resource path of the built-in song ("Music/Song"), so the game
// scene loads them as it loads the song that ships with the game. A song without a usable cached
// analysis is analysed on a worker thread when the game scene loads; meanwhile the scene waits (its
// entry component held back) under a loading panel with the song's name and the progress, and
// Escape goes back to the scene the player came from. The result is cached in the persistent
// data folder under a cheap key of the file's content.
#include <filesystem>
#include <memory>
#include <string>

#include "App/AnalysisCache.h"
#include "App/Options.h"
#include "Engine/analysis/AnalysisJob.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace game {
class GameManager;
}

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
    // True while the song is being analysed (or waits to be, after a cancel).
    bool analysing() const { return _needsAnalysis && !_analysed && _state->fatal.empty(); }

    void OnEndFrame(engine::World& world) override;

private:
    void HoldGame(engine::World& world);
    void FinishAnalysis(engine::World& world);
    void CancelAnalysis(engine::World& world);

    // Shared with the overlay, which may make the analysis after this service is gone.
    struct State {
        std::string fatal;
    };

    engine::World& _world;
    std::shared_ptr<State> _state = std::make_shared<State>();
    std::string _songPath;
    std::unique_ptr<AnalysisCache> _cache;
    bool _needsAnalysis = false;
    bool _waitForAnalysis = false;  // headless: the game scene waits for the worker instead
    std::unique_ptr<engine::analysis::AnalysisJob> _job;
    std::shared_ptr<engine::TextAsset> _analysed;  // handed to every game scene once made
    engine::Handle<game::GameManager> _held;       // the game scene's entry, waiting for it
    bool _panelAsked = false;
    bool _cancelAsked = false;
    std::string _cameFrom;  // the last scene before the game scene
};

}  // namespace app
