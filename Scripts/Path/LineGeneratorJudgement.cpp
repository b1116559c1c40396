// Hit and dash presses judged against the traversal's windows and the player's place.
#include <string>

#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "Path/Obstacle.h"

namespace game {

// Reads the clock through Instance(), which makes one where none exists; a clock that is not alive
// gives an empty reading, not zero.
std::optional<double> LineGenerator::MusicNow() {
    AdvancedMusicManager* clock = AdvancedMusicManager::Instance();
    if (!engine::IsAlive(clock)) return std::nullopt;
    return clock->currentMusicTime;
}

// A press that carries its own music time is judged at it instead of the clock's frame reading.
std::optional<double> LineGenerator::PressMusicNow() const {
    // With no living clock the press's own time is dropped too, so the window checks get an empty
    // music time beside the frame time.
    std::optional<double> now = MusicNow();
    return now && _pressMusicTime ? _pressMusicTime : now;
}

bool LineGenerator::IsInHitWindow() const {
    return gapWindow().contains(PressMusicNow(), Time::time());
}

bool LineGenerator::IsInObstacleHitWindow() const {
    return obstacleWindow().contains(PressMusicNow(), Time::time());
}

// On segment 4, points 4 and 5 pass at once without a distance check. Other points need the player
// within 0.6 of the point itself or 0.4 of the one before it.
bool LineGenerator::IsPlayerAtOrBeforeObstacle(int32_t k) const {
    if (!playerTransform) return false;
    const int32_t s = currentSegmentIndex;
    if (s >= 0 && (k == s + 1 || k == s)) return true;
    if (k < 0 || k >= pointCount()) return false;
    const Vector3 at = playerTransform->position();
    if (Vector3::Distance(at, pathPoints[static_cast<size_t>(k)]) < 0.6f) return true;
    if (k <= 0) return false;
    return Vector3::Distance(at, pathPoints[static_cast<size_t>(k) - 1]) < 0.4f;
}

void LineGenerator::SetGapWindow(const HitWindow& w) {
    hitWindowStartMusic = w.startMusic;
    hitWindowEndMusic = w.endMusic;
    hitWindowStartRealtime = w.startRealtime;
    hitWindowEndRealtime = w.endRealtime;
}

void LineGenerator::SetObstacleWindow(const HitWindow& w) {
    obstacleWindowStartMusic = w.startMusic;
    obstacleWindowEndMusic = w.endMusic;
    obstacleWindowStartRealtime = w.startRealtime;
    obstacleWindowEndRealtime = w.endRealtime;
}

int32_t LineGenerator::ObstacleTarget(bool inObstacleWindow) const {
    // The entry is looked up again because a counted miss erases it without clearing
    // activeObstaclePoint.
    if (inObstacleWindow && activeObstaclePoint >= 0 && obstaclesAtPoint.count(activeObstaclePoint))
        return activeObstaclePoint;
    for (const auto& [point, obstacle] : obstaclesAtPoint)
        if (IsPlayerAtOrBeforeObstacle(point)) return point;
    return -1;
}

// With no active gap and the player on segment 4, a gap at 4 gives 5 and a gap at 5 gives 6;
// otherwise the answer is 5 or -1, as the flag chooses. The path's end is not checked here, so
// callers compare with pointCount().
int32_t LineGenerator::PressedGapEnd(bool plainStretchTargetsNextPoint) const {
    if (activeDisconnectSegment >= 0) return activeDisconnectSegment + 1;
    const int32_t s = currentSegmentIndex;
    if (s < 0) return -1;
    if (disconnectIndices.count(s)) return s + 1;
    if (disconnectIndices.count(s + 1)) return s + 2;
    return plainStretchTargetsNextPoint ? s + 1 : -1;
}

void LineGenerator::RegisterHitOnDisconnect() {
    // An obstacle within reach takes the press; only without one is the gap judged.
    const int32_t target = ObstacleTarget(IsInObstacleHitWindow());
    if (target >= 0) {
        auto entry = obstaclesAtPoint.find(target);
        if (entry != obstaclesAtPoint.end() && entry->second) {
            GameObject* go = entry->second.Get();
            if (Obstacle* obstacle = go->GetComponent<Obstacle>())
                obstacle->ObstacleBeHitTween();
            else
                Destroy(go);
            // Erased at once, since the obstacle stands until its collapse ends and a second press
            // would score it again.
            obstaclesAtPoint.erase(target);
            playerScore += 1;
            Debug::Log("[LineGenerator] Obstacle hit! Score: " + std::to_string(playerScore));
        }
        activeObstaclePoint = -1;
        CloseObstacleWindow();
        return;
    }

    if (disconnectHitRegistered || !IsInHitWindow()) return;
    // Only marks the hit: ScoreGapHit adds the point when the pause runs out, and OpenWindows
    // clears the mark for the next gap.
    disconnectHitRegistered = true;
    Debug::Log("[LineGenerator] RegisterHitOnDisconnect: hit registered");
    // The press never moves the player: the traversal lands it when the pause ends.
    const int32_t t = PressedGapEnd(false);
    if (t < 0 || t >= pointCount()) return;
    activeDisconnectSegment = -1;
    CloseHitWindow();
}

// The point is given only for an accepted jump; RequestDashMove by itself sets up the jump without
// scoring.
void LineGenerator::RequestDash() {
    if (RequestDashMove()) playerScore += 1;
}

}  // namespace game
