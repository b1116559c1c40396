#include "App/PlayWatcher.h"

#include "Engine/core/World.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"

namespace app {

void PlayWatcher::OnEndFrame(engine::World& world) {
    // The path generator lives with the game scene; look for a new one now and then, not every frame.
    if (!_line && world.time().frameCount >= _nextSearchFrame) {
        _line = engine::Handle<game::LineGenerator>(world.FindObjectOfType<game::LineGenerator>(true));
        _nextSearchFrame = world.time().frameCount + 30;
        // A new level is a new run (a retry, or another song from the list): the outcome of the
        // run before does not stand for it.
        if (_line) {
            _outcome = game::PlayOutcome::Running;
            _decidedAt.reset();
            _refusedReason.clear();
        }
    }
    const game::LineGenerator* line = _line.Get();
    if (!line) return;
    const game::PlayState state = line->playWindows();  // the press target is not needed here
    _score = state.score;
    _misses = state.misses;
    // A run's first outcome stands: a run that failed is not won later, nor the other way round.
    if (_outcome == game::PlayOutcome::Running && state.outcome != game::PlayOutcome::Running) {
        _outcome = state.outcome;
        _decidedAt = world.time().unscaledTime;
        if (_outcome == game::PlayOutcome::Refused)
            if (const game::AdvancedMusicManager* clock = game::AdvancedMusicManager::Existing())
                _refusedReason = clock->refusedReason;
    }
}

}  // namespace app
