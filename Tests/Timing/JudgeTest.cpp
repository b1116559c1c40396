#include <gtest/gtest.h>

#include <vector>

#include "Timing/ClassicJudge.h"
#include "Timing/PreciseJudge.h"
#include "UI/TimingHud.h"

namespace game {
namespace {

using Kind = Judgement::Kind;
constexpr auto Bug = TimingTarget::Kind::Bug;
constexpr auto Gap = TimingTarget::Kind::Gap;

TEST(Grades, BoundsAreInclusiveOnBothSides) {
    struct Case {
        double error;
        Grade grade;
    } cases[] = {{0, Grade::Perfect},   {0.045, Grade::Perfect}, {-0.045, Grade::Perfect},
                 {0.0451, Grade::Good}, {-0.090, Grade::Good},   {0.0901, Grade::Ok},
                 {-0.135, Grade::Ok},   {0.1351, Grade::Miss},   {-0.180, Grade::Miss}};
    for (const Case& c : cases)
        EXPECT_EQ(GradeFor(c.error), c.grade) << c.error;
    EXPECT_EQ(GradePoints(Grade::Perfect) + GradePoints(Grade::Good) + GradePoints(Grade::Ok) +
                  GradePoints(Grade::Miss),
              450);
    EXPECT_EQ(RankFor(95), "S");
    EXPECT_EQ(RankFor(94.99), "A");
    EXPECT_EQ(RankFor(69.9), "D");
}

TEST(Targets, BugsAtTheirPointsBeatGapsAtTheirFirstPointInTimeOrder) {
    const std::vector<float> beats{1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
    auto targets = BuildTargets(beats, {3, 2, 9}, {2, 0});
    ASSERT_EQ(targets.size(), 4u);  // point 9 has no beat
    EXPECT_EQ(targets[0].kind, Gap);
    EXPECT_EQ(targets[0].time, 1.0);
    // A point that carries a bug and starts a gap: the bug first, then the gap, at one time.
    EXPECT_EQ(targets[1].kind, Bug);
    EXPECT_EQ(targets[1].point, 2);
    EXPECT_EQ(targets[2].kind, Gap);
    EXPECT_EQ(targets[2].point, 2);
    EXPECT_EQ(targets[3].point, 3);
    EXPECT_EQ(targets[3].time, 2.5);
}

// One run of presses against the targets: each press's outcome, then what Expire closes.
struct Step {
    PressKind kind;
    double time;
    Kind expect;
    Grade grade = Grade::Miss;
    int32_t point = -1;  // the judged target's point
};

TEST(PreciseJudge, TableOfTargetsAndPresses) {
    struct Case {
        const char* name;
        std::vector<TimingTarget> targets;
        std::vector<Step> steps;
        int missedAfter;  // Missed judgements from Expire at the end
    } cases[] = {
        {"on time", {{Bug, 1, 1.0}}, {{PressKind::Hit, 1.0, Kind::Judged, Grade::Perfect, 1}}, 0},
        {"late good", {{Bug, 1, 1.0}}, {{PressKind::Hit, 1.07, Kind::Judged, Grade::Good, 1}}, 0},
        {"early ok", {{Bug, 1, 1.0}}, {{PressKind::Hit, 0.87, Kind::Judged, Grade::Ok, 1}}, 0},
        {"early miss inside window",
         {{Bug, 1, 1.0}},
         {{PressKind::Hit, 0.83, Kind::Judged, Grade::Miss, 1}},
         0},
        {"window edge judges", {{Bug, 1, 1.0}}, {{PressKind::Hit, 1.18, Kind::Judged, Grade::Miss, 1}}, 0},
        {"beyond window is stray", {{Bug, 1, 1.0}}, {{PressKind::Hit, 0.81, Kind::Stray}}, 1},
        {"second press on a judged target is stray",
         {{Bug, 1, 1.0}},
         {{PressKind::Hit, 1.0, Kind::Judged, Grade::Perfect, 1}, {PressKind::Hit, 1.01, Kind::Stray}},
         0},
        {"nearest of two close targets",
         {{Bug, 1, 1.0}, {Bug, 2, 1.2}},
         {{PressKind::Hit, 1.17, Kind::Judged, Grade::Perfect, 2},
          {PressKind::Hit, 1.12, Kind::Judged, Grade::Ok, 1}},
         0},
        {"dash clears a gap like a hit",
         {{Gap, 4, 2.0}},
         {{PressKind::Dash, 2.03, Kind::Judged, Grade::Perfect, 4}},
         0},
        {"dash near a bug only is stray", {{Bug, 4, 2.0}}, {{PressKind::Dash, 2.0, Kind::Stray}}, 1},
        {"dash passes the bug for the gap on the same point",
         {{Bug, 4, 2.0}, {Gap, 4, 2.0}},
         {{PressKind::Dash, 2.0, Kind::Judged, Grade::Perfect, 4},
          {PressKind::Hit, 2.01, Kind::Judged, Grade::Perfect, 4}},
         0},
        {"no presses: every target missed", {{Bug, 1, 1.0}, {Gap, 2, 1.5}}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreciseJudge judge(c.targets);
        for (const Step& s : c.steps) {
            Judgement j = judge.OnPress({s.kind, s.time});
            EXPECT_EQ(j.kind, s.expect) << s.time;
            if (s.expect != Kind::Judged) continue;
            EXPECT_EQ(j.grade, s.grade) << s.time;
            EXPECT_EQ(j.target.point, s.point) << s.time;
        }
        std::vector<Judgement> missed;
        judge.Expire(100, missed);
        EXPECT_EQ(static_cast<int>(missed.size()), c.missedAfter);
        for (const Judgement& m : missed)
            EXPECT_EQ(m.kind, Kind::Missed);
    }
}

// A stray hit hard on the heels of the hit before it (under 250 ms) is hammered: the first such
// between two targets is free, each further one costs a life. A judged target (or one whose window
// closed) forgives again; calm strays and stray dashes never cost.
TEST(PreciseJudge, HammeredStraysBeyondTheFirstBetweenTargetsCostALife) {
    PreciseJudge judge({{Bug, 1, 1.0}, {Bug, 2, 3.0}, {Bug, 3, 5.0}});
    struct Press {
        PressKind kind;
        double time;
        Kind kindOut;
        bool costs;
    } presses[] = {
        {PressKind::Hit, 0.0, Kind::Stray, false},    // calm: nothing before it
        {PressKind::Hit, 0.3, Kind::Stray, false},    // calm: 300 ms after the last hit
        {PressKind::Hit, 0.4, Kind::Stray, false},    // hammered, the first: forgiven
        {PressKind::Hit, 0.5, Kind::Stray, true},     // hammered, the second: costs
        {PressKind::Dash, 0.55, Kind::Stray, false},  // a dash never costs, nor counts as a hit
        {PressKind::Hit, 0.7, Kind::Stray, true},     // 200 ms after the last hit: hammered
        {PressKind::Hit, 1.0, Kind::Judged, false},   // a judged target forgives again
        {PressKind::Hit, 1.1, Kind::Stray, false},    // hammered, first since the target
        {PressKind::Hit, 1.2, Kind::Stray, true},    {PressKind::Hit, 1.7, Kind::Stray, false},  // calm again
        {PressKind::Hit, 2.2, Kind::Stray, false},
    };
    for (const Press& p : presses) {
        const Judgement j = judge.OnPress({p.kind, p.time});
        EXPECT_EQ(j.kind, p.kindOut) << p.time;
        EXPECT_EQ(j.costsLife, p.costs) << p.time;
        EXPECT_EQ(j.countsAsMiss(), p.costs) << p.time;
    }
    std::vector<Judgement> missed;
    judge.Expire(3.3, missed);  // target 2 closes unpressed: that too starts a fresh allowance
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_FALSE(judge.OnPress({PressKind::Hit, 3.5}).costsLife);
    EXPECT_FALSE(judge.OnPress({PressKind::Hit, 3.6}).costsLife);
    EXPECT_TRUE(judge.OnPress({PressKind::Hit, 3.7}).costsLife);
    EXPECT_EQ(judge.stats().stray, 13);
    EXPECT_EQ(judge.stats().miss, 1);  // the costly strays stay strays in the tally
}

// Hammering HIT ten times a second against targets every half second: whatever the phase of the
// presses against the beat, the strays between targets cost far more than ten lives.
TEST(PreciseJudge, MashingCostsLivesAtEveryPhase) {
    std::vector<TimingTarget> targets;
    for (int32_t i = 0; i < 60; ++i)
        targets.push_back({Bug, i, 2.0 + 0.5 * i});
    for (int phaseMs = 0; phaseMs < 100; phaseMs += 5) {
        PreciseJudge judge(targets);
        int lives = 0;
        std::vector<Judgement> missed;
        for (double t = phaseMs / 1000.0; t < 32; t += 0.1) {
            judge.Expire(t, missed);
            if (judge.OnPress({PressKind::Hit, t}).countsAsMiss()) ++lives;
        }
        for (const Judgement& m : missed)
            if (m.countsAsMiss()) ++lives;
        EXPECT_GT(lives, 10) << "phase " << phaseMs << " ms";
    }
}

TEST(PreciseJudge, AWindowClosesOnlyAfterItsLastInstant) {
    PreciseJudge judge({{Bug, 1, 1.0}, {Bug, 2, 2.0}});
    std::vector<Judgement> missed;
    judge.Expire(1.18, missed);
    EXPECT_TRUE(missed.empty());
    judge.Expire(1.1801, missed);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].target.point, 1);
    // A closed target takes no press any more: the late press is stray.
    EXPECT_EQ(judge.OnPress({PressKind::Hit, 1.1802}).kind, Kind::Stray);
    missed.clear();
    judge.Expire(1.5, missed);
    EXPECT_TRUE(missed.empty());
}

TEST(PreciseJudge, TallyKeepsComboPointsAccuracyAndErrors) {
    PreciseJudge judge({{Bug, 1, 1.0}, {Bug, 2, 2.0}, {Bug, 3, 3.0}, {Bug, 4, 4.0}, {Bug, 5, 5.0}});
    judge.OnPress({PressKind::Hit, 1.01});  // Perfect
    judge.OnPress({PressKind::Hit, 2.06});  // Good
    judge.OnPress({PressKind::Hit, 2.5});   // stray: breaks the combo
    judge.OnPress({PressKind::Hit, 2.9});   // OK (-100 ms)
    judge.OnPress({PressKind::Hit, 4.0});   // Perfect
    std::vector<Judgement> missed;
    judge.Expire(10, missed);  // target 5 missed
    const TimingStats& s = judge.stats();
    EXPECT_EQ(s.perfect, 2);
    EXPECT_EQ(s.good, 1);
    EXPECT_EQ(s.ok, 1);
    EXPECT_EQ(s.miss, 1);
    EXPECT_EQ(s.stray, 1);
    EXPECT_EQ(s.maxCombo, 2);
    EXPECT_EQ(s.combo, 0);
    EXPECT_EQ(s.points, 300 + 100 + 50 + 300);
    EXPECT_NEAR(s.accuracy(), 100.0 * 750 / 1500, 1e-9);
    ASSERT_EQ(s.errors.size(), 4u);
    EXPECT_NEAR(s.meanError(), (0.01 + 0.06 - 0.1 + 0) / 4, 1e-9);
    EXPECT_NEAR(s.medianError(), 0.005, 1e-9);
    EXPECT_GT(s.sdError(), 0.05);
}

TEST(TimingStats, RecentKeepsTheLastTwentyErrors) {
    TimingStats s;
    for (int i = 0; i < 25; ++i) {
        Judgement j;
        j.kind = Kind::Judged;
        j.grade = Grade::Perfect;
        j.error = i * 0.001;
        s.Record(j);
    }
    ASSERT_EQ(s.recent.size(), TimingStats::kRecent);
    EXPECT_DOUBLE_EQ(s.recent.front(), 0.005);
    EXPECT_DOUBLE_EQ(s.recent.back(), 0.024);
    EXPECT_EQ(s.maxCombo, 25);
    EXPECT_NEAR(s.recentMean(), 0.0145, 1e-12);
}

TEST(ClassicJudge, TheRulesDecideAndTheNearestTargetGivesTheFeedback) {
    std::vector<Press> seen;
    bool accept = true;
    ClassicJudge judge({{Bug, 1, 1.0}, {Gap, 3, 2.0}}, [&](const Press& p) {
        seen.push_back(p);
        return accept;
    });
    // Classic accepts a hit long before the bug: counted, shown as early.
    Judgement early = judge.OnPress({PressKind::Hit, 0.6});
    EXPECT_EQ(early.kind, Kind::Judged);
    EXPECT_NEAR(early.error, -0.4, 1e-12);
    EXPECT_EQ(early.grade, Grade::Ok);
    Judgement gap = judge.OnPress({PressKind::Dash, 1.98});
    EXPECT_EQ(gap.target.point, 3);
    EXPECT_EQ(gap.grade, Grade::Perfect);
    accept = false;
    EXPECT_EQ(judge.OnPress({PressKind::Hit, 2.0}).kind, Kind::Stray);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].kind, PressKind::Dash);
    std::vector<Judgement> missed;
    judge.Expire(100, missed);
    EXPECT_TRUE(missed.empty());  // Classic misses are the traversal's
    judge.RecordMiss({Bug, 1, 1.0});
    EXPECT_EQ(judge.stats().miss, 1);
    EXPECT_EQ(judge.stats().combo, 0);
}

// The word at the character, in either language: the grade, then early or late and the error.
TEST(TimingHudWords, GradeEarlyOrLateAndMilliseconds) {
    auto judged = [](Grade g, double error) {
        Judgement j;
        j.kind = Kind::Judged;
        j.grade = g;
        j.error = error;
        return j;
    };
    Judgement missed, stray;
    missed.kind = Kind::Missed;
    stray.kind = Kind::Stray;
    struct Case {
        Judgement j;
        const char* en;
        const char* zh;
    } cases[] = {
        {judged(Grade::Perfect, 0.0002), "Perfect", "完美"},
        {judged(Grade::Good, 0.063), "Good · late 63 ms", "不错 · 晚 63 ms"},
        {judged(Grade::Ok, -0.1004), "OK · early 100 ms", "通过 · 早 100 ms"},
        {judged(Grade::Miss, -0.150), "Miss · early 150 ms", "错过 · 早 150 ms"},
        {missed, "Miss", "错过"},
        {stray, "Stray", "误击"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimingHud::GradeText(c.j, "en"), c.en);
        EXPECT_EQ(TimingHud::GradeText(c.j, "zh"), c.zh);
    }
}

}  // namespace
}  // namespace game
