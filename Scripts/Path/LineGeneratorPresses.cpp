// What the timing judge asks of the path generator: a hit judged at the press's own music time,
// the dash's jump on its own, a bug struck, a miss counted.
#include <string>

#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Path/LineGenerator.h"
#include "Path/Obstacle.h"

namespace game {

void LineGenerator::RegisterHitOnDisconnectAt(double pressMusicTime) {
    _pressMusicTime = pressMusicTime;
    RegisterHitOnDisconnect();
    _pressMusicTime.reset();
}

bool LineGenerator::RequestDashMove() {
    const int32_t t = PressedGapEnd(true);
    if (t < 0 || t >= pointCount()) return false;
    activeDisconnectSegment = -1;
    forcedAdvanceToPointIndex = t;
    CloseHitWindow();
    Debug::Log("[LineGenerator] RequestDash -> forced advance to point " + std::to_string(t));
    return true;
}

bool LineGenerator::StrikeObstacle(int32_t point) {
    auto entry = obstaclesAtPoint.find(point);
    if (entry == obstaclesAtPoint.end()) return false;
    if (GameObject* go = entry->second.Get()) {
        if (Obstacle* obstacle = go->GetComponent<Obstacle>())
            obstacle->ObstacleBeHitTween();
        else
            Destroy(go);
    }
    obstaclesAtPoint.erase(entry);
    if (activeObstaclePoint == point) {
        activeObstaclePoint = -1;
        CloseObstacleWindow();
    }
    return true;
}

void LineGenerator::CountJudgedMiss(int32_t point) {
    if (failCount >= failMax) return;  // already failed
    if (playerTransform)
        if (auto* pc = playerTransform->gameObject()->GetComponent<PlayerControllor>()) pc->PlayHurtFlash();
    failCount += 1;
    if (point >= 0) {
        // The missed bug stays standing, forgotten, as one reached un-hit does.
        obstaclesAtPoint.erase(point);
        Debug::Log("[LineGenerator] Judged miss at " + std::to_string(point) +
                   ", failCount=" + std::to_string(failCount));
    } else {
        Debug::Log("[LineGenerator] Stray press counted as a miss, failCount=" + std::to_string(failCount));
    }
    if (failCount < failMax) return;
    Debug::Log("[LineGenerator] Fail limit reached — stopping music and showing FailPanel");
    _failed = true;
    if (AdvancedMusicManager* clock = AdvancedMusicManager::Existing()) clock->StopMusic();
    ShowFailPanel();
    StopAllCoroutines();
}

}  // namespace game
