// The traversal: one segment per beat, each held back until the music clock reaches its beat,
// then moved on summed frame steps over the music time that remained at its start. Drift
// between the two clocks is absorbed at the next segment's start. Each segment is planned as it
// sets out (Path/TraversalPlan.h); the steps below carry the plan out.
#include <algorithm>
#include <string>

#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Path/LineGenerator.h"
#include "Path/PathText.h"

namespace game {

// What one run of the traversal keeps across its waits.
struct LineGenerator::TraversalRun {
    Handle<Transform> player;
    Handle<AdvancedMusicManager> amm;
    TraversalTiming timing;
    // A clock destroyed in the middle of a segment leaves its last reading standing, so every
    // wait that compares with it still ends (on frame steps) instead of waiting for ever.
    double lastMusicTime = 0;

    double MusicNow() {
        if (amm) lastMusicTime = amm->currentMusicTime;
        return lastMusicTime;
    }
    void Put(Vector3 p) {
        if (player) player->SetPosition(p);
    }
    PlayerControllor* Feedback() {
        return player ? player->gameObject()->GetComponent<PlayerControllor>() : nullptr;
    }
};

namespace {
Vector3 Between(Vector3 a, Vector3 b, float progress) {
    return a + (b - a) * progress;
}
}  // namespace

int32_t LineGenerator::PendingJump(int32_t i) const {
    const int32_t f = forcedAdvanceToPointIndex;
    return (f >= 0 && f > i && f < pointCount()) ? f : -1;
}

void LineGenerator::ScoreGapHit() {
    if (!disconnectHitRegistered || scoreConsumedForCurrentDisconnect) return;
    scoreConsumedForCurrentDisconnect = true;
    playerScore += 1;
    Debug::Log("[LineGenerator] Disconnect hit! Score: " + std::to_string(playerScore));
}

bool LineGenerator::JumpAtSegmentStart(TraversalRun& run, int32_t& i) {
    const int32_t f = PendingJump(i);
    if (f < 0) return false;
    run.Put(pathPoints[static_cast<size_t>(f)]);
    Debug::Log("272 [LineGenerator] Forced advance to point " + std::to_string(f));
    i = f - 1;
    currentSegmentIndex = f - 1;
    forcedAdvanceToPointIndex = -1;
    return true;
}

Routine LineGenerator::WaitForSegmentStart(TraversalRun& run, const SegmentPlan& plan) {
    while (run.amm && !run.amm->isPlaying)
        co_await NextFrame{};
    while (run.amm && run.amm->currentMusicTime < static_cast<double>(plan.startMusic))
        co_await NextFrame{};
}

void LineGenerator::OpenWindows(TraversalRun& run, const SegmentPlan& plan) {
    const bool onMusic = run.amm && run.timing.hasAnalysis;
    // The frame-clock copies of a window are shifted by the clocks' offset at opening.
    auto clockOffset = [&] { return static_cast<float>(run.MusicNow() - static_cast<double>(Time::time())); };
    const float beatDuration = run.timing.beatDuration;
    if (plan.gapAhead) {
        disconnectHitRegistered = false;
        scoreConsumedForCurrentDisconnect = false;
        activeDisconnectSegment = plan.index + 1;
        if (onMusic) {
            CloseObstacleWindow();
            SetGapWindow(HitWindow::OnMusic(plan.gapWindowStartMusic, plan.gapWindowEndMusic, clockOffset()));
        } else {
            SetGapWindow(
                HitWindow::OnFrameClock(Time::time(), Time::time() + beatDuration + disconnectIntervalTime));
        }
    }
    if (obstaclesAtPoint.count(plan.index + 1)) {
        activeObstaclePoint = plan.index + 1;
        if (onMusic)
            SetObstacleWindow(HitWindow::OnMusic(plan.obstacleWindowStartMusic, plan.obstacleWindowEndMusic,
                                                 clockOffset()));
        else
            SetObstacleWindow(HitWindow::OnFrameClock(Time::time(), Time::time() + beatDuration));
    }
}

Routine LineGenerator::MoveOnFrameSteps(TraversalRun& run, Vector3 a, Vector3 b, float startProgress,
                                        float duration, const char* logEachFrame) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        const float done = Mathf::Clamp01(elapsed / duration);
        run.Put(Between(a, b, Mathf::Clamp01(startProgress + (1 - startProgress) * done)));
        if (logEachFrame) Debug::Log(logEachFrame);
        co_await NextFrame{};
    }
}

bool LineGenerator::CountMissAt(TraversalRun& run, int32_t point) {
    auto entry = obstaclesAtPoint.find(point);
    if (judgeOwnsMisses || entry == obstaclesAtPoint.end() || !entry->second) return false;
    if (PlayerControllor* pc = run.Feedback()) pc->PlayHurtFlash();
    failCount += 1;
    Debug::Log("[LineGenerator] Missed obstacle at " + std::to_string(point) +
               ", failCount=" + std::to_string(failCount));
    // Forgotten, not destroyed: the missed obstacle stays standing.
    obstaclesAtPoint.erase(point);
    if (failCount < failMax) return false;
    _failed = true;
    Debug::Log("[LineGenerator] Fail limit reached — stopping music and showing FailPanel");
    if (AdvancedMusicManager* clock = AdvancedMusicManager::Instance()) clock->StopMusic();
    ShowFailPanel();
    return true;
}

Routine LineGenerator::GapSegment(TraversalRun& run, const SegmentPlan& plan, Vector3 a, Vector3 b,
                                  float startProgress, int32_t& i) {
    // The pause at the gap's start: counted in frame steps, cut off at the segment's end beat.
    float waited = 0;
    bool didForcedAdvanceDuringPause = false;
    for (;;) {
        if (waited >= plan.pauseTime) break;
        if (plan.endMusic <= static_cast<float>(run.MusicNow())) break;
        if (const int32_t f = PendingJump(i); f >= 0) {
            run.Put(pathPoints[static_cast<size_t>(f)]);
            Debug::Log("422 [LineGenerator] Forced advance during pause to point " + std::to_string(f));
            i = f - 1;
            forcedAdvanceToPointIndex = -1;
            didForcedAdvanceDuringPause = true;
            break;
        }
        waited += Time::deltaTime();
        co_await NextFrame{};
    }
    CloseHitWindow();
    activeDisconnectSegment = -1;
    if (didForcedAdvanceDuringPause) co_return;

    ScoreGapHit();
    const float now2 = static_cast<float>(run.MusicNow());
    if (plan.endMusic <= now2) {
        run.Put(b);
        Debug::Log("470");
        co_return;
    }
    co_await MoveOnFrameSteps(run, a, b, startProgress, plan.endMusic - now2, "485");
    Debug::Log("488");
    run.Put(b);
    if (PlayerControllor* pc = run.Feedback()) pc->CreateMissEffect();
}

Routine LineGenerator::FallbackSegment(TraversalRun& run, const SegmentPlan& plan, Vector3 a, Vector3 b,
                                       int32_t& i) {
    // Every segment paced by the nominal beat length on the frame clock alone. A clock lost while
    // this segment waited for its beat lands here too.
    if (plan.gapAhead) disconnectHitRegistered = false;
    if (!plan.isGap) {
        co_await MoveOnFrameSteps(run, a, b, 0, run.timing.beatDuration, "620");
        run.Put(b);
        Debug::Log("624");
        co_return;
    }
    float waited = 0;
    for (;;) {
        if (waited >= plan.fallbackPause) break;
        if (const int32_t f = PendingJump(i); f >= 0) {
            run.Put(pathPoints[static_cast<size_t>(f)]);
            Debug::Log("569 [LineGenerator] Forced advance during fallback pause to point " +
                       std::to_string(f));
            i = f - 1;
            forcedAdvanceToPointIndex = -1;
            hitWindowStartRealtime = -1;
            hitWindowEndRealtime = -1;
            activeDisconnectSegment = -1;
            co_return;
        }
        waited += Time::deltaTime();
        co_await NextFrame{};
    }
    ScoreGapHit();
    co_await MoveOnFrameSteps(run, a, b, 0, plan.fallbackCrossing, "605");
    run.Put(b);
    Debug::Log("609 [LineGenerator] Moved across disconnect (fallback) to point " + std::to_string(i + 1) +
               " at " + FormatPoint(b));
}

Routine LineGenerator::MoveAlongPathCoroutine(float beatDuration) {
    if (pathPoints.size() < 2) co_return;

    TraversalRun run;
    run.player = playerTransform;
    run.amm = Handle<AdvancedMusicManager>(AdvancedMusicManager::Instance());
    run.timing.beatDuration = beatDuration;
    if (run.amm && run.amm->analysisResult) {
        run.timing.hasAnalysis = true;
        for (const BeatData& b : run.amm->analysisResult->beats)
            run.timing.beatTimes.push_back(b.time);
    }

    for (int32_t i = 0; i < pointCount() - 1; ++i) {
        currentSegmentIndex = i;
        if (JumpAtSegmentStart(run, i)) continue;
        run.timing.disconnectIntervalTime = disconnectIntervalTime;
        const SegmentPlan plan = PlanSegment(run.timing, disconnectIndices, i);
        const Vector3 a = pathPoints[static_cast<size_t>(i)];
        const Vector3 b = pathPoints[static_cast<size_t>(i) + 1];

        if (run.amm) co_await WaitForSegmentStart(run, plan);
        if (!run.amm) {
            co_await FallbackSegment(run, plan, a, b, i);
            continue;
        }

        // Music-driven: the segment's beat has been reached.
        const float now = static_cast<float>(run.MusicNow());
        const float startProgress = Mathf::Clamp01((now - plan.startMusic) / plan.length);
        if (plan.endMusic <= now) {
            // The music already passed this segment's end: land on it, and nothing else of it happens.
            run.Put(b);
            Debug::Log("328 [LineGenerator] Moved across disconnect to point " + std::to_string(i + 1) +
                       " at " + FormatPoint(b));
            continue;
        }
        run.Put(Between(a, b, startProgress));
        Debug::Log("334");
        OpenWindows(run, plan);

        if (plan.isGap) {
            co_await GapSegment(run, plan, a, b, startProgress, i);
            continue;
        }
        co_await MoveOnFrameSteps(run, a, b, startProgress, plan.endMusic - now, nullptr);
        run.Put(b);
        Debug::Log("512");
        if (CountMissAt(run, i + 1)) co_return;
    }
}

}  // namespace game
