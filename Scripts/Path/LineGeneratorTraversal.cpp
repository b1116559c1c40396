// The traversal: one segment per beat, each held back until the music clock reaches its beat,
// then moved on summed frame steps over the music time that remained at its start. Drift
// between the two clocks is absorbed at the next segment's start.
#include <algorithm>
#include <optional>
#include <string>

#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Path/LineGenerator.h"
#include "Path/PathText.h"

namespace game {

Routine LineGenerator::MoveAlongPathCoroutine(float beatDuration) {
    if (pathPoints.size() < 2) co_return;

    Handle<Transform> player = playerTransform;
    Handle<AdvancedMusicManager> amm(AdvancedMusicManager::Instance());
    // The beat times as they were when the run began; the clock may go away, the times stay.
    std::vector<float> beatTimes;
    bool hasAnalysis = false;
    if (amm && amm->analysisResult) {
        hasAnalysis = true;
        for (const BeatData& b : amm->analysisResult->beats)
            beatTimes.push_back(b.time);
    }
    const auto beatCount = static_cast<int32_t>(beatTimes.size());

    // A clock destroyed in the middle of a segment leaves its last reading standing, so every
    // wait that compares with it still ends (on frame steps) instead of waiting for ever.
    double lastMusicTime = 0;
    auto musicNow = [&]() -> double {
        if (amm) lastMusicTime = amm->currentMusicTime;
        return lastMusicTime;
    };
    auto putPlayer = [&](Vector3 p) {
        if (player) player->SetPosition(p);
    };
    auto feedback = [&]() -> PlayerControllor* {
        return player ? player->gameObject()->GetComponent<PlayerControllor>() : nullptr;
    };
    auto gapScore = [&] {
        if (!disconnectHitRegistered || scoreConsumedForCurrentDisconnect) return;
        scoreConsumedForCurrentDisconnect = true;
        playerScore += 1;
        Debug::Log("[LineGenerator] Disconnect hit! Score: " + std::to_string(playerScore));
    };
    // A jump that a dash left pending, if it points ahead of segment `i` and onto the path.
    auto pendingJump = [&](int32_t i) -> int32_t {
        int32_t f = forcedAdvanceToPointIndex;
        return (f >= 0 && f > i && f < pointCount()) ? f : -1;
    };

    for (int32_t i = 0; i < pointCount() - 1; ++i) {
        currentSegmentIndex = i;
        if (int32_t f = pendingJump(i); f >= 0) {
            putPlayer(pathPoints[static_cast<size_t>(f)]);
            Debug::Log("272 [LineGenerator] Forced advance to point " + std::to_string(f));
            i = f - 1;
            currentSegmentIndex = f - 1;
            forcedAdvanceToPointIndex = -1;
            continue;
        }

        const Vector3 a = pathPoints[static_cast<size_t>(i)];
        const Vector3 b = pathPoints[static_cast<size_t>(i) + 1];
        auto moveTo = [&](float p) { putPlayer(a + (b - a) * p); };
        const bool currentIsDisconnectSegment = disconnectIndices.count(i) > 0;
        const bool nextIsDisconnectSegment = disconnectIndices.count(i + 1) > 0;

        float segStartMusicTime = 0, segEndMusicTime = beatDuration;
        if (hasAnalysis && i < beatCount) {
            segStartMusicTime = beatTimes[static_cast<size_t>(i)];
            segEndMusicTime =
                i + 1 < beatCount ? beatTimes[static_cast<size_t>(i) + 1] : segStartMusicTime + beatDuration;
        }

        if (amm) {
            while (amm && !amm->isPlaying)
                co_await NextFrame{};
            while (amm && amm->currentMusicTime < static_cast<double>(segStartMusicTime))
                co_await NextFrame{};
        }

        if (!amm) {
            // Fallback: every segment paced by the nominal beat length on the frame clock alone.
            // A clock lost while this segment waited for its beat lands here too.
            if (nextIsDisconnectSegment) disconnectHitRegistered = false;
            if (currentIsDisconnectSegment) {
                const float pauseLength = std::clamp(disconnectIntervalTime, 0.0f, 0.9f * beatDuration);
                float waited = 0;
                bool jumped = false;
                for (;;) {
                    if (waited >= pauseLength) break;
                    if (int32_t f = pendingJump(i); f >= 0) {
                        putPlayer(pathPoints[static_cast<size_t>(f)]);
                        Debug::Log("569 [LineGenerator] Forced advance during fallback pause to point " +
                                   std::to_string(f));
                        i = f - 1;
                        forcedAdvanceToPointIndex = -1;
                        jumped = true;
                        break;
                    }
                    waited += Time::deltaTime();
                    co_await NextFrame{};
                }
                if (jumped) {
                    hitWindowStartRealtime = -1;
                    hitWindowEndRealtime = -1;
                    activeDisconnectSegment = -1;
                    continue;
                }
                gapScore();
                const float crossing = std::max(beatDuration - pauseLength, 1e-4f);
                float elapsed = 0;
                while (elapsed < crossing) {
                    elapsed += Time::deltaTime();
                    moveTo(Mathf::Clamp01(elapsed / crossing));
                    Debug::Log("605");
                    co_await NextFrame{};
                }
                putPlayer(b);
                Debug::Log("609 [LineGenerator] Moved across disconnect (fallback) to point " +
                           std::to_string(i + 1) + " at " + FormatPoint(b));
            } else {
                float elapsed = 0;
                while (elapsed < beatDuration) {
                    elapsed += Time::deltaTime();
                    moveTo(Mathf::Clamp01(elapsed / beatDuration));
                    Debug::Log("620");
                    co_await NextFrame{};
                }
                putPlayer(b);
                Debug::Log("624");
            }
            continue;
        }

        // Music-driven: the segment's beat has been reached.
        const float now = static_cast<float>(musicNow());
        const float L = std::max(segEndMusicTime - segStartMusicTime, 1e-4f);
        const float startProgress = Mathf::Clamp01((now - segStartMusicTime) / L);
        auto moveFromStart = [&](float done) {
            moveTo(Mathf::Clamp01(startProgress + (1 - startProgress) * Mathf::Clamp01(done)));
        };

        if (segEndMusicTime <= now) {
            // The music already passed this segment's end: land on it, and nothing else of it happens.
            putPlayer(b);
            Debug::Log("328 [LineGenerator] Moved across disconnect to point " + std::to_string(i + 1) +
                       " at " + FormatPoint(b));
            continue;
        }
        moveTo(startProgress);
        Debug::Log("334");

        // The frame-clock copies of a window are shifted by the clocks' offset at opening.
        auto clockOffset = [&] { return static_cast<float>(musicNow() - static_cast<double>(Time::time())); };
        if (nextIsDisconnectSegment) {
            disconnectHitRegistered = false;
            scoreConsumedForCurrentDisconnect = false;
            activeDisconnectSegment = i + 1;
            if (amm && hasAnalysis) {
                float endTime = segEndMusicTime + L;
                if (i + 2 < beatCount)
                    endTime = beatTimes[static_cast<size_t>(i) + 2];
                else if (i + 1 < beatCount)
                    endTime = beatTimes[static_cast<size_t>(i) + 1] + L;
                CloseObstacleWindow();
                SetGapWindow(HitWindow::OnMusic(
                    static_cast<double>(segStartMusicTime),
                    static_cast<double>(endTime) + static_cast<double>(disconnectIntervalTime),
                    clockOffset()));
            } else {
                SetGapWindow(HitWindow::OnFrameClock(Time::time(),
                                                     Time::time() + beatDuration + disconnectIntervalTime));
            }
        }
        if (obstaclesAtPoint.count(i + 1)) {
            activeObstaclePoint = i + 1;
            if (amm && hasAnalysis) {
                SetObstacleWindow(HitWindow::OnMusic(static_cast<double>(segStartMusicTime),
                                                     static_cast<double>(segEndMusicTime), clockOffset()));
            } else {
                SetObstacleWindow(HitWindow::OnFrameClock(Time::time(), Time::time() + beatDuration));
            }
        }

        if (!currentIsDisconnectSegment) {
            const float remainingRegular = segEndMusicTime - now;
            float elapsed2 = 0;
            while (elapsed2 < remainingRegular) {
                elapsed2 += Time::deltaTime();
                moveFromStart(elapsed2 / remainingRegular);
                co_await NextFrame{};
            }
            putPlayer(b);
            Debug::Log("512");

            auto entry = obstaclesAtPoint.find(i + 1);
            if (!judgeOwnsMisses && entry != obstaclesAtPoint.end() && entry->second) {
                if (PlayerControllor* pc = feedback()) pc->PlayHurtFlash();
                failCount += 1;
                Debug::Log("[LineGenerator] Missed obstacle at " + std::to_string(i + 1) +
                           ", failCount=" + std::to_string(failCount));
                // Forgotten, not destroyed: the missed obstacle stays standing.
                obstaclesAtPoint.erase(i + 1);
                if (failCount >= failMax) {
                    _failed = true;
                    Debug::Log("[LineGenerator] Fail limit reached — stopping music and showing FailPanel");
                    if (AdvancedMusicManager* clock = AdvancedMusicManager::Instance()) clock->StopMusic();
                    ShowFailPanel();
                    co_return;
                }
            }
            continue;
        }

        // A gap: pause at its start (counted in frame steps, cut off at the segment's end beat), then cross.
        const float pauseTime = std::clamp(disconnectIntervalTime, 0.0f, 0.9f * L);
        float waited = 0;
        bool didForcedAdvanceDuringPause = false;
        for (;;) {
            if (waited >= pauseTime) break;
            if (segEndMusicTime <= static_cast<float>(musicNow())) break;
            if (int32_t f = pendingJump(i); f >= 0) {
                putPlayer(pathPoints[static_cast<size_t>(f)]);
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
        if (didForcedAdvanceDuringPause) continue;

        gapScore();
        const float now2 = static_cast<float>(musicNow());
        if (segEndMusicTime <= now2) {
            putPlayer(b);
            Debug::Log("470");
            continue;
        }
        const float remainingDisconnect = segEndMusicTime - now2;
        float elapsed = 0;
        while (elapsed < remainingDisconnect) {
            elapsed += Time::deltaTime();
            moveFromStart(elapsed / remainingDisconnect);
            Debug::Log("485");
            co_await NextFrame{};
        }
        Debug::Log("488");
        putPlayer(b);
        if (PlayerControllor* pc = feedback()) pc->CreateMissEffect();
    }
}

}  // namespace game
