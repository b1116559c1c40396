#pragma once
// Watches a play-through for the runner's summary: the path generator's play state (score,
// misses, outcome) as it stood at the end of each frame, and when the outcome was decided.
// What it last saw stays once the game scene is gone.
#include <optional>
#include <string>

#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"
#include "Path/PlayState.h"

namespace game {
class LineGenerator;
}

namespace app {

class PlayWatcher : public engine::Service {
public:
    explicit PlayWatcher(engine::World&) {}

    game::PlayOutcome outcome() const { return _outcome; }
    const char* outcomeName() const { return game::PlayOutcomeName(_outcome); }
    // Unscaled seconds at which the outcome was decided.
    std::optional<double> decidedAt() const { return _decidedAt; }
    int score() const { return _score; }
    int misses() const { return _misses; }
    // Why the song's analysis was refused, once the outcome is Refused.
    const std::string& refusedReason() const { return _refusedReason; }

    void OnEndFrame(engine::World& world) override;

private:
    game::PlayOutcome _outcome = game::PlayOutcome::Running;
    std::optional<double> _decidedAt;
    int _score = 0;
    int _misses = 0;
    std::string _refusedReason;
    engine::Handle<game::LineGenerator> _line;
    int64_t _nextSearchFrame = 0;
};

}  // namespace app
