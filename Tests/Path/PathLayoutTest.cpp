/*
 * Checks BuildPathLayout, which turns an origin, a point count, a tuning and a table of rows into
 * points, gap segments and banners. Key k belongs to point k - 1. A static row's angle and radius
 * shape the steps after its own point, while a Disconnect row also stretches the step onto its
 * point and records the segment leading there, k - 2. Tests that pass no table run on the built-in
 * one, so their expected numbers depend on its rows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Path/PathLayout.h"

namespace game {
namespace {

using BT = EffectBeats::BannerType;
using Table = std::map<int32_t, EffectBeats::EffectBeatInfo>;

constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 got, Vector3 want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// Length of the step that ends at toPoint, which must be at least 1 because the point before it is
// read.
float Step(const PathLayout& l, int toPoint) {
    return Vector3::Distance(l.points[toPoint], l.points[toPoint - 1]);
}

TEST(PathLayout, DefaultTuningFromTheOrigin) {
    PathLayout l = BuildPathLayout({0, 0, 0}, 6, PathTuning{});
    ASSERT_EQ(l.points.size(), 6u);
    ExpectNear(l.points[0], {1.5f, 0, 0});
    ExpectNear(l.points[1], {3.0f, 0, 0});
    ExpectNear(l.points[2], {4.5f, 0, 0});
    ExpectNear(l.points[3], {9.0f, 0, 0});   // key 4: a gap of 1.5 * (1 + 2)
    ExpectNear(l.points[4], {10.5f, 0, 0});  // key 5 has no row: straight on, same step
    // A gap is named by the point it leaves: key 4 stands on point 3, so the segment from point 2
    // is recorded.
    EXPECT_EQ(l.disconnectIndices, (std::set<int32_t>{2}));
    EXPECT_EQ(l.banners.at(3), BT::Disconnect);
    EXPECT_EQ(l.banners.at(5), BT::BannerStatic);  // key 6
    EXPECT_EQ(l.banners.count(4), 0u);
}

TEST(PathLayout, StartsFromTheOriginGivenAndNeverLeavesItsPlane) {
    PathLayout l = BuildPathLayout({2, -1, 5}, 340, PathTuning{});
    ExpectNear(l.points[0], {3.5f, -1, 5});
    for (const Vector3& p : l.points)
        EXPECT_EQ(p.z, 5.0f);
}

TEST(PathLayout, NoBeatsGivesNoPoints) {
    PathLayout l = BuildPathLayout({0, 0, 0}, 0, PathTuning{});
    EXPECT_TRUE(l.points.empty());
    EXPECT_TRUE(l.disconnectIndices.empty());
}

TEST(PathLayout, TurnStepClampsRadiusAndStep) {
    // The radius is held to 0.5 to 3 before it multiplies beatsDx: 0.2 gives 0.5 * 1.5 = 0.75, 5
    // gives 3 * 1.5 = 4.5, and a negative radius counts as 0.5.
    struct Case {
        float radius, beatsDx, step;
    } cases[] = {
        {0.2f, 1.5f, 0.75f}, {0.5f, 1.5f, 0.75f}, {1.0f, 1.5f, 1.5f},   {1.1f, 1.5f, 1.1f * 1.5f},
        {3.0f, 1.5f, 4.5f},  {5.0f, 1.5f, 4.5f},  {-2.0f, 1.5f, 0.75f}, {2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TurnStep(c.radius, c.beatsDx), c.step) << c.radius;
}

TEST(PathLayout, RadiusClampsShowInTheSteps) {
    // Keys 2 and 4 stand on points 1 and 3. A radius stays in force until another row replaces it,
    // so 0.75 holds for two steps.
    Table t{{2, {BT::BannerStatic, 0, 0.2f}}, {4, {BT::BannerStatic, 0, 5.0f}}};
    PathLayout l = BuildPathLayout({0, 0, 0}, 6, PathTuning{}, t);
    EXPECT_NEAR(Step(l, 1), 1.5f, kEps);   // the row's own point keeps the old step
    EXPECT_NEAR(Step(l, 2), 0.75f, kEps);  // then 0.5 base steps
    EXPECT_NEAR(Step(l, 3), 0.75f, kEps);
    EXPECT_NEAR(Step(l, 4), 4.5f, kEps);  // 3 base steps at most
    EXPECT_NEAR(Step(l, 5), 4.5f, kEps);
}

TEST(PathLayout, AnglesAreAbsoluteHeadings) {
    // Rows 126 and 127 (points 125 and 126) both say 160 degrees: the heading stays 160, not 320.
    PathLayout l = BuildPathLayout({0, 0, 0}, 130, PathTuning{});
    // Unit vector in the XY plane; the factor is pi / 180.
    auto dir = [](float deg) {
        return Vector3{std::cos(deg * 0.017453292f), std::sin(deg * 0.017453292f), 0};
    };
    ExpectNear(l.points[125] - l.points[124], dir(140) * 1.5f);  // after row 125
    ExpectNear(l.points[126] - l.points[125], dir(160) * 1.5f);  // after row 126
    // Key 128 is a gap: its own point follows row 127's heading, three steps long.
    ExpectNear(l.points[127] - l.points[126], dir(160) * 4.5f);
    EXPECT_TRUE(l.disconnectIndices.count(126));
    ExpectNear(l.points[128] - l.points[127], dir(140) * 1.5f);  // row 128 turns to 140
}

TEST(PathLayout, VerticalHeadingsClimbAndDescend) {
    // The second angle tells the two readings apart: added to 90 it would give 0 and a step along
    // x, but as an absolute heading it points straight down.
    Table t{{1, {BT::BannerStatic, 90, 1}}, {3, {BT::BannerStatic, -90, 1}}};
    PathLayout l = BuildPathLayout({0, 0, 0}, 5, PathTuning{}, t);
    ExpectNear(l.points[1] - l.points[0], {0, 1.5f, 0});
    ExpectNear(l.points[2] - l.points[1], {0, 1.5f, 0});
    ExpectNear(l.points[3] - l.points[2], {0, -1.5f, 0});
}

TEST(PathLayout, WideRowsSeventyAndSeventyOne) {
    PathLayout l = BuildPathLayout({0, 0, 0}, 80, PathTuning{});
    const float wide = 1.1f * 1.5f;
    for (int p : {70, 71, 72})
        EXPECT_NEAR(Step(l, p), wide, kEps) << p;  // 1.65
    // A gap multiplies the step in force, not the base step: 1.65 * (1 + 2) = 4.95.
    EXPECT_NEAR(Step(l, 73), wide * 3.0f, kEps);   // key 74's gap to point 73: 4.95
    EXPECT_TRUE(l.disconnectIndices.count(72));
    EXPECT_NEAR(Step(l, 74), 1.5f, kEps);
    EXPECT_NEAR(Step(l, 75), 4.5f, kEps);               // key 76's gap, measured from the base step again
    EXPECT_NEAR(l.points[74].x, l.points[73].x, kEps);  // heading 90 after key 74
}

TEST(PathLayout, ThreeSeparateGapsAroundRow156) {
    PathLayout l = BuildPathLayout({0, 0, 0}, 160, PathTuning{});
    // Rows 154, 156 and 157 each open a gap: segments 152, 154 and 155.
    for (int d : {152, 154, 155})
        EXPECT_TRUE(l.disconnectIndices.count(d)) << d;
    for (int d : {151, 153, 156})
        EXPECT_FALSE(l.disconnectIndices.count(d)) << d;
    const float a = -60.0f * 0.017453292f;
    Vector3 dir{std::cos(a), std::sin(a), 0};
    // Consecutive gaps don't compound: each is 1.5 * 3 = 4.5, measured from the plain step.
    ExpectNear(l.points[155] - l.points[154], dir * 4.5f);  // gap after gap, both at -60
    ExpectNear(l.points[154] - l.points[153], dir * 1.5f);
    ExpectNear(l.points[156] - l.points[155], dir * 4.5f);
}

TEST(PathLayout, TheBuiltInLevelOnA340BeatSong) {
    PathLayout l = BuildPathLayout({0, 0, 0}, 340, PathTuning{});
    EXPECT_EQ(l.disconnectIndices.size(), 40u);
    // The set is sorted, so its first element is the earliest gap, the one of key 4.
    EXPECT_EQ(*l.disconnectIndices.begin(), 2);
    int obstacles = 0;
    for (auto& [p, type] : l.banners)
        obstacles += type == BT::BannerStatic;
    EXPECT_EQ(obstacles, 94);
    // Past key 339 the path runs straight on at 90 degrees.
    PathLayout longer = BuildPathLayout({0, 0, 0}, 345, PathTuning{});
    // Key 339 stands on point 338, so the step onto point 339 is the first one past the table. The
    // looser tolerance leaves room for float rounding far along the path.
    for (int p = 339; p < 345; ++p)
        ExpectNear(longer.points[p] - longer.points[p - 1], {0, 1.5f, 0}, 1e-3f);
}

TEST(PathLayout, BannerMoveDoesNotTurn) {
    // Angle 90 and radius 3 would show at once if they were applied: point 2 would be at (3, 4.5).
    // Instead all four steps stay 1.5 along x, ending at 6, though the banner is still recorded.
    Table t{{2, {BT::BannerMove, 90, 3}}};
    PathLayout l = BuildPathLayout({0, 0, 0}, 4, PathTuning{}, t);
    ExpectNear(l.points[3], {6, 0, 0});
    EXPECT_EQ(l.banners.at(1), BT::BannerMove);
}

TEST(PathLayout, TuningChangesStepAndGap) {
    PathLayout l = BuildPathLayout({0, 0, 0}, 4, PathTuning{2.0f, 0.5f});
    // This is the check that proves the tuning is used: the default would put point 2 at 4.5,
    // whereas point 3 lands on 9 under both tunings (4.5 + 4.5 and 6 + 3).
    ExpectNear(l.points[2], {6, 0, 0});
    ExpectNear(l.points[3], {9, 0, 0});  // 2 + 2 * 0.5
}

}  // namespace
}  // namespace game
