#include <gtest/gtest.h>

#include "Path/Point.h"
#include "Tests/Game/PlayField.h"

namespace game::test {
namespace {

TEST(PathBuild, TheBuiltInLevelPlacesObstaclesAndMarkersUnderTheGenerator) {
    PlayField f;
    f.UseTemplates();
    ASSERT_TRUE(f.gen->ObstaclePre);
    ASSERT_TRUE(f.gen->lienPrePoint);
    f.Begin(EvenBeats(340, 1.0f, 0.5f));
    ASSERT_EQ(f.gen->pathPoints.size(), 340u);
    EXPECT_EQ(f.gen->obstaclesAtPoint.size(), 94u);
    EXPECT_EQ(f.gen->disconnectIndices.size(), 40u);
    EXPECT_EQ(f.gen->transform()->childCount(), 340u + 94u);
    // Obstacle rows: key k stands on point k - 1 (key 6 on point 5), at that point, unrotated.
    for (int key : {6, 8, 14, 127, 339}) {
        SCOPED_TRACE(key);
        auto it = f.gen->obstaclesAtPoint.find(key - 1);
        ASSERT_NE(it, f.gen->obstaclesAtPoint.end());
        ASSERT_TRUE(it->second);
        EXPECT_LT(Vector3::Distance(it->second->transform()->position(), f.point(key - 1)), 1e-4f);
        EXPECT_NE(it->second->name.find("Obstacle"), std::string::npos);
        EXPECT_NE(it->second->GetComponent<Obstacle>(), nullptr);
        EXPECT_EQ(it->second->transform()->parent(), f.gen->transform());
    }
    // Point by point, obstacle before marker: the children follow the path's order.
    Transform* g = f.gen->transform();
    EXPECT_NE(g->GetChild(0)->gameObject()->GetComponent<Point>(), nullptr);
    EXPECT_LT(Vector3::Distance(g->GetChild(0)->position(), f.point(0)), 1e-4f);
    size_t fifth = 5;  // point 5 is the first obstacle point: children 5 (obstacle) and 6 (marker)
    EXPECT_NE(g->GetChild(fifth)->gameObject()->GetComponent<Obstacle>(), nullptr);
    EXPECT_NE(g->GetChild(fifth + 1)->gameObject()->GetComponent<Point>(), nullptr);
    EXPECT_TRUE(f.w.HasLog("beats总数340"));
    EXPECT_TRUE(f.w.HasLog("[LineGenerator] 路径生成完成，点数: 340"));
}

TEST(PathBuild, WithoutTemplatesThereAreNoObstaclesOrMarkers) {
    PlayField f;
    f.Begin(EvenBeats(20, 1.0f, 0.5f));
    EXPECT_TRUE(f.gen->obstaclesAtPoint.empty());
    EXPECT_EQ(f.gen->transform()->childCount(), 0u);
    EXPECT_EQ(f.gen->pathPoints.size(), 20u);
}

TEST(PathBuild, FollowsTheGeneratorsPositionAndTuning) {
    PlayField f;
    f.gen->transform()->SetPosition({10, -2, 0});
    f.gen->beatsDx = 1.0f;
    f.gen->gapBeatsRatio = 1.0f;
    f.Begin(EvenBeats(5, 1.0f, 0.5f));
    EXPECT_EQ(f.point(0), Vector3(11, -2, 0));
    EXPECT_EQ(f.point(2), Vector3(13, -2, 0));
    EXPECT_EQ(f.point(3), Vector3(15, -2, 0));  // key 4's gap: 1 + 1 * 1
    EXPECT_TRUE(f.AtPoint(0));
}

TEST(PathBuild, TempoGivesTheNominalBeatOfTheFallback) {
    // The fallback mode paces a segment by 60 / tempo: 0.5 s at 120, 3 s at 20, the slowest
    // tempo an analysis may have.
    struct Case {
        float tempo;
        int framesForOneSegment;
    } cases[] = {{120, 32}, {20, 64 * 3}};
    for (const Case& c : cases) {
        PlayField f;
        f.Begin({1.0f, 1.5f, 2.0f}, 200, c.tempo);
        DestroyImmediate(f.amm->gameObject());
        int frames = 0;
        while (!f.AtPoint(1) && frames < 64 * 70) {
            f.w.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesForOneSegment) << c.tempo;
    }
}

TEST(PathBuild, ALevelsOwnPointsReplaceTheBeatsAsFarAsTheSongReaches) {
    // A level pressing between beats hands in its points: one past the last beat is left out.
    PlayField f;
    f.gen->pointTimes = std::make_shared<const std::vector<BeatData>>(std::vector<BeatData>{
        {1.0f, true}, {1.25f, false}, {1.5f, true}, {1.75f, false}, {2.0f, true}, {2.25f, false}});
    f.Begin({1.0f, 1.5f, 2.0f}, 4.0f);
    ASSERT_EQ(f.gen->pathPoints.size(), 5u);
    ASSERT_EQ(f.amm->analysisResult->beats.size(), 5u);
    EXPECT_EQ(f.amm->analysisResult->beats[3].time, 1.75f);
    EXPECT_FALSE(f.amm->analysisResult->beats[3].is_beat);
    EXPECT_TRUE(f.w.HasLog("beats总数5"));
    // A whole step between points, half beats too, so that obstacles on consecutive points stand
    // apart (the built-in table's key 4, a gap, lands on the fourth point).
    for (int k : {1, 2, 4})
        EXPECT_NEAR((f.point(k) - f.point(k - 1)).Magnitude(), f.gen->beatsDx, 1e-4f) << k;
    // The traversal steps on them: from the half beat on, the segment from point 1.
    ASSERT_TRUE(f.StepToMusic(1.2));
    EXPECT_EQ(f.gen->currentSegmentIndex, 0);
    ASSERT_TRUE(f.StepToMusic(1.3));
    EXPECT_EQ(f.gen->currentSegmentIndex, 1);
    ASSERT_TRUE(f.StepToMusic(1.8));
    EXPECT_EQ(f.gen->currentSegmentIndex, 3);
}

TEST(PathBuild, NoPlayerInTheSceneWarnsAndStartsOnlyTheSong) {
    PlayField f;
    DestroyImmediate(f.player);
    f.Begin(EvenBeats(5, 1.0f, 0.5f));
    EXPECT_TRUE(f.w.HasLog("[LineGenerator] 未找到 PlayerControllor，玩家不会自动沿路径移动"));
    EXPECT_TRUE(f.amm->isPlaying);
    EXPECT_EQ(f.w->routines().Count(), 0u);
    EXPECT_EQ(f.gen->currentSegmentIndex, -1);
    // Before any segment, with no window open, a dash does nothing.
    f.gen->RequestDash();
    EXPECT_EQ(f.gen->playerScore, 0);
    EXPECT_EQ(f.gen->forcedAdvanceToPointIndex, -1);
    EXPECT_FALSE(f.w.HasLog("RequestDash"));
}

}  // namespace
}  // namespace game::test
