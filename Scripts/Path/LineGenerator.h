#pragma once
// The path generator: builds the playing field from the beat analysis and the level table,
// moves the player along it in step with the song, judges the hit and dash presses, and
// announces the score.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "Game/MusicAnalysisResult.h"
#include "Game/Spawn.h"
#include "Path/HitWindow.h"
#include "Path/PathLayout.h"
#include "Path/PlayState.h"
#include "Path/TraversalPlan.h"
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
    // The level rows the path is built from; unset, the built-in level table. A generated chart
    // for another song or difficulty is handed in here before InitLine.
    std::shared_ptr<const std::map<int32_t, EffectBeats::EffectBeatInfo>> levelTable;
    // The times of the path's points when the level presses between beats (its rows are keyed on
    // them); handed in with the table. InitLine makes them the music clock's beats, so that the
    // traversal, the judge and the players all step on them. Unset: one point per beat.
    std::shared_ptr<const std::vector<BeatData>> pointTimes;

    // Builds the path from the music clock's analysis, places the player, starts the song and
    // the traversal.
    void InitLine();
    // The hit press: strikes an obstacle within reach, or marks the coming gap as hit.
    void RegisterHitOnDisconnect();
    // The dash press: asks the traversal to jump to the end of the gap ahead (or the next point).
    void RequestDash();

    // How the play-through stands, read now: outcome, score, misses, the press target and the
    // open windows.
    PlayState playState() const;
    // Just the outcome of playState(), without working out the press target: for per-frame checks.
    PlayOutcome playOutcome() const;
    // playState() without its press target (which scans the obstacles): outcome, score, misses
    // and the open windows, for per-frame checks.
    PlayState playWindows() const;
    // The gap window and the obstacle window as values of the bounds above.
    HitWindow gapWindow() const {
        return {hitWindowStartMusic, hitWindowEndMusic, hitWindowStartRealtime, hitWindowEndRealtime};
    }
    HitWindow obstacleWindow() const {
        return {obstacleWindowStartMusic, obstacleWindowEndMusic, obstacleWindowStartRealtime,
                obstacleWindowEndRealtime};
    }
    // ---- presses that the timing judge carries out (PressJudgement) ----
    // Set while the judge counts misses itself (the Precise rules): the traversal then leaves a
    // bug it reaches un-hit to the judge, whose window is still open.
    bool judgeOwnsMisses = false;
    // The hit press judged at `pressMusicTime` instead of the music clock's frame reading.
    void RegisterHitOnDisconnectAt(double pressMusicTime);
    // The dash's movement alone: the jump request without the dash's score; false when there is
    // no target.
    bool RequestDashMove();
    // A bug struck by a judged press: it collapses and is forgotten; false when none stands there.
    bool StrikeObstacle(int32_t point);
    // A miss the judge counted: the hurt flash, one more fail, and at the limit the song stops and
    // the fail panel opens, as for a bug reached un-hit. A negative point: a stray press that
    // costs a life, with no bug to forget.
    void CountJudgedMiss(int32_t point);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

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
    // The traversal and its steps (LineGeneratorTraversal.cpp).
    struct TraversalRun;
    Routine MoveAlongPathCoroutine(float beatDuration);
    // A jump a dash left pending, when it points past segment `i` and onto the path: made now.
    bool JumpAtSegmentStart(TraversalRun& run, int32_t& i);
    Routine WaitForSegmentStart(TraversalRun& run, const SegmentPlan& plan);
    // The gap ahead's window and the window of an obstacle at the segment's end.
    void OpenWindows(TraversalRun& run, const SegmentPlan& plan);
    // Moves from `a` towards `b` on summed frame steps over `duration`, from `startProgress`.
    Routine MoveOnFrameSteps(TraversalRun& run, Vector3 a, Vector3 b, float startProgress, float duration,
                             const char* logEachFrame);
    // The pause at a gap's start, its score and the crossing; a jump in the pause moves `i`.
    Routine GapSegment(TraversalRun& run, const SegmentPlan& plan, Vector3 a, Vector3 b, float startProgress,
                       int32_t& i);
    // A segment paced by the nominal beat length alone, once the music clock is gone.
    Routine FallbackSegment(TraversalRun& run, const SegmentPlan& plan, Vector3 a, Vector3 b, int32_t& i);
    // An obstacle still standing where the player arrived: a miss. True at the fail limit.
    bool CountMissAt(TraversalRun& run, int32_t point);
    void ScoreGapHit();
    // The pending jump's target when it points past segment `i` and onto the path, else -1.
    int32_t PendingJump(int32_t i) const;

    bool IsInHitWindow() const;
    bool IsInObstacleHitWindow() const;
    bool IsPlayerAtOrBeforeObstacle(int32_t obstaclePointIndex) const;
    // The obstacle point a hit press now strikes, or -1 (then the press is judged on the gap),
    // given whether the obstacle window holds the press.
    int32_t ObstacleTarget(bool inObstacleWindow) const;
    // The music clock's time, or nothing when no music clock is alive (one is made, as every
    // read of the instance does, when none was there).
    static std::optional<double> MusicNow();
    std::optional<double> PressMusicNow() const;

    // Opens "FailPanel" on the Mid layer; the traversal calls it at the fail limit.
    void ShowFailPanel();
    void SetGapWindow(const HitWindow& w);
    void SetObstacleWindow(const HitWindow& w);
    void CloseHitWindow() { SetGapWindow({}); }
    void CloseObstacleWindow() { SetObstacleWindow({}); }
    void OnGameWin(int32_t);
    // The end point of the gap that a press now refers to, or -1.
    int32_t PressedGapEnd(bool plainStretchTargetsNextPoint) const;
    int32_t pointCount() const { return static_cast<int32_t>(pathPoints.size()); }

    bool _failed = false;         // the traversal reached the fail limit
    bool _won = false;            // the music clock announced the win
    bool _listensForWin = false;  // registered on the event bus in Start
    // The music time a press is judged at, when not the clock's frame reading.
    std::optional<double> _pressMusicTime;
};

}  // namespace game
