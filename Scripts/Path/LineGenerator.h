#pragma once
// The path generator: builds the playing field from the beat analysis and the level table,
// moves the player along it in step with the song, judges the hit and dash presses, and
// announces the score.
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "Game/Spawn.h"
#include "Path/PathLayout.h"
#include "ProjectBase/base/SingletonMono.h"

namespace game {

class LineGenerator : public SingletonMono<LineGenerator> {
public:
    static constexpr std::string_view kTypeName = "LineGenerator";
    const char* TypeName() const override { return kTypeName.data(); }

    TemplateRef ObstaclePre;   // copied onto obstacle points
    TemplateRef lienPrePoint;  // copied onto every point
    float beatsDx = 1.5f;
    float gapBeatsRatio = 2.0f;
    Handle<Transform> playerTransform;  // found by InitLine when left empty
    std::vector<Vector3> pathPoints;
    std::set<int32_t> disconnectIndices;  // d: the segment from point d to d + 1 is a gap
    float disconnectIntervalTime = 0.5f;  // pause at a gap's start, and the gap window's extension
    bool disconnectHitRegistered = false;
    int32_t playerScore = 0;
    int32_t currentSegmentIndex = -1;
    int32_t forcedAdvanceToPointIndex = -1;
    bool scoreConsumedForCurrentDisconnect = false;
    double hitWindowStartMusic = -1, hitWindowEndMusic = -1;
    float hitWindowStartRealtime = -1, hitWindowEndRealtime = -1;
    int32_t activeDisconnectSegment = -1;
    std::map<int32_t, Handle<GameObject>> obstaclesAtPoint;  // ascending point order
    int32_t activeObstaclePoint = -1;
    double obstacleWindowStartMusic = -1, obstacleWindowEndMusic = -1;
    float obstacleWindowStartRealtime = -1, obstacleWindowEndRealtime = -1;
    int32_t failCount = 0;
    int32_t failMax = 10;
    int32_t scoreCheck = 0;

    // Builds the path from the music clock's analysis, places the player, starts the song and
    // the traversal.
    void InitLine();
    // The hit press: strikes an obstacle within reach, or marks the coming gap as hit.
    void RegisterHitOnDisconnect();
    // The dash press: asks the traversal to jump to the end of the gap ahead (or the next point).
    void RequestDash();

    void Start() override;
    void Update() override;

    static constexpr auto Fields() {
        return std::tuple{Field("ObstaclePre", &LineGenerator::ObstaclePre),
                          Field("lienPrePoint", &LineGenerator::lienPrePoint),
                          Field("beatsDx", &LineGenerator::beatsDx),
                          Field("gapBeatsRatio", &LineGenerator::gapBeatsRatio),
                          Field("playerTransform", &LineGenerator::playerTransform),
                          Field("disconnectIntervalTime", &LineGenerator::disconnectIntervalTime),
                          Field("playerScore", &LineGenerator::playerScore)};
    }

private:
    Routine MoveAlongPathCoroutine(float beatDuration);
    bool IsInHitWindow();
    bool IsInObstacleHitWindow();
    bool IsPlayerAtOrBeforeObstacle(int32_t obstaclePointIndex);

    // Opens "FailPanel" on the Mid layer; the traversal calls it at the fail limit.
    void ShowFailPanel();
    void CloseHitWindow();
    void CloseObstacleWindow();
    // The end point of the gap that a press now refers to, or -1.
    int32_t PressedGapEnd(bool plainStretchTargetsNextPoint) const;
    int32_t pointCount() const { return static_cast<int32_t>(pathPoints.size()); }
};

}  // namespace game
