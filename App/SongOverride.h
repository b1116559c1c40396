#pragma once
// Plays another song or analysis in the game scene: when "Game" has loaded (before its first
// frame), the music clock gets the given analysis text and song clip. A song without an
// analysis is analysed then, with the result cached in the persistent data folder under the
// file's content hash.
#include <memory>
#include <optional>
#include <string>

#include "App/Options.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace engine {
class AudioClip;
}
namespace game {
class AdvancedMusicManager;
}

namespace app {

class SongOverride : public engine::Service {
public:
    explicit SongOverride(engine::World& world) : _world(world) {}

    // Checks the files; false with a message when one cannot be read.
    bool Prepare(const Options& options, std::string& error);
    void OnEndFrame(engine::World& world) override;

    // Set when the song could not be analysed; the runner stops with this message.
    const std::string& fatalError() const { return _fatal; }

private:
    bool AnalyseSong(std::string& analysisText);

    engine::World& _world;
    std::optional<std::string> _analysisText;
    std::optional<std::string> _songPath;
    std::shared_ptr<engine::AudioClip> _clip;
    engine::Handle<game::AdvancedMusicManager> _patched;
    std::string _fatal;
};

}  // namespace app
