// The play-state view: read from the generator's fields and the music clock, never written.
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"

namespace game {

const char* PlayOutcomeName(PlayOutcome outcome) {
    switch (outcome) {
        case PlayOutcome::Won:
            return "won";
        case PlayOutcome::Failed:
            return "failed";
        case PlayOutcome::Refused:
            return "refused";
        // Leaves the switch so that Running and a value outside the list share the final return.
        case PlayOutcome::Running:
            break;
    }
    return "running";
}

PlayOutcome LineGenerator::playOutcome() const {
    // A view must not make a music clock where there is none, as Instance() would.
    const AdvancedMusicManager* clock = AdvancedMusicManager::Existing();
    // A refusal outranks both flags, and failure outranks a win, so a win event arriving after the
    // fail limit still reports failed.
    if (engine::IsAlive(clock) && !clock->refusedReason.empty()) return PlayOutcome::Refused;
    return _failed ? PlayOutcome::Failed : _won ? PlayOutcome::Won : PlayOutcome::Running;
}

// Copies fields and clock readings only; playState() adds the target, which needs the obstacle and
// gap searches.
PlayState LineGenerator::playWindows() const {
    PlayState s;
    s.outcome = playOutcome();
    s.score = playerScore;
    s.misses = failCount;
    s.failMax = failMax;
    s.segment = currentSegmentIndex;
    s.obstaclePoint = activeObstaclePoint;
    s.obstacleWindow = obstacleWindow();
    s.gapSegment = activeDisconnectSegment;
    s.gapWindow = gapWindow();
    s.gapHitRegistered = disconnectHitRegistered;
    const AdvancedMusicManager* clock = AdvancedMusicManager::Existing();
    // Without a living clock, musicTime keeps the default PlayState gives it.
    if (engine::IsAlive(clock)) s.musicTime = clock->currentMusicTime;
    s.frameClock = Time::time();
    return s;
}

PlayState LineGenerator::playState() const {
    PlayState s = playWindows();
    const AdvancedMusicManager* clock = AdvancedMusicManager::Existing();
    // Gives -1 where no time is known: no living clock, no analysis, or a point outside the beat
    // list.
    auto beatTime = [&](int32_t point) -> float {
        if (!engine::IsAlive(clock) || !clock->analysisResult || point < 0) return -1;
        const auto& beats = clock->analysisResult->beats;
        return static_cast<size_t>(point) < beats.size() ? beats[static_cast<size_t>(point)].time : -1;
    };
    // The same choice as a hit press makes: an obstacle in reach first, then the open gap.
    if (const int32_t k = ObstacleTarget(s.InObstacleWindow()); k >= 0) {
        s.target = {PlayTarget::Kind::Obstacle, k, beatTime(k)};
    } else if (!disconnectHitRegistered && s.InGapWindow()) {
        const int32_t t = PressedGapEnd(false);
        // The gap is timed by the point it leaves from: landing point 7 reports the time of
        // beats[6].
        if (t >= 0 && t < pointCount()) s.target = {PlayTarget::Kind::Gap, t, beatTime(t - 1)};
    }
    return s;
}

void LineGenerator::OnGameWin(int32_t) {
    _won = true;
}

void LineGenerator::OnDestroy() {
    // A generator with the flag unset leaves the events manager alone.
    if (!_listensForWin) return;
    EventsManager::Instance().RemoveListener<int32_t>(
        Constants::GAMEWIN, Callback<int32_t>::Bind(this, &LineGenerator::OnGameWin));
}

}  // namespace game
