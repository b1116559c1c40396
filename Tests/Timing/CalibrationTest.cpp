#include <gtest/gtest.h>

#include <random>

#include "Timing/Calibration.h"

namespace game {
namespace {

TEST(TrimmedMedian, OddEvenAndOutliers) {
    EXPECT_FALSE(TrimmedMedian({}).has_value());
    EXPECT_DOUBLE_EQ(*TrimmedMedian({0.03}), 0.03);
    EXPECT_DOUBLE_EQ(*TrimmedMedian({0.01, 0.03}), 0.02);
    EXPECT_DOUBLE_EQ(*TrimmedMedian({0.02, 0.01, 0.03}), 0.02);
    // Two wild taps on the same side pull a plain median; trimmed, they are left out.
    EXPECT_DOUBLE_EQ(*TrimmedMedian({0.010, 0.020, 0.030, 0.040, 0.29, 0.30}), 0.025);
}

TEST(Calibration, TheWarmUpTapsAreLeftOutAndTheRestCentred) {
    CalibrationSession session(1.0);
    EXPECT_DOUBLE_EQ(session.interval(), 0.6);
    EXPECT_EQ(session.ClickIndexAt(0.99), -1);
    EXPECT_EQ(session.ClickIndexAt(1.6), 1);
    // Four wild taps while finding the beat, then sixteen taps about 30 ms late.
    std::mt19937 rng(7);
    std::normal_distribution<double> jitter(0.0, 0.008);
    for (int i = 0; i < 4; ++i)
        session.Tap(session.ClickTime(i) - 0.2);
    EXPECT_FALSE(session.SuggestedOffsetMs().has_value());
    for (int i = 4; i < 20; ++i)
        session.Tap(session.ClickTime(i) + 0.030 + jitter(rng));
    EXPECT_TRUE(session.done());
    session.Tap(100);  // past the last: ignored
    EXPECT_EQ(session.tapsTaken(), 20);
    ASSERT_TRUE(session.SuggestedOffsetMs().has_value());
    EXPECT_NEAR(*session.SuggestedOffsetMs(), 30, 4);
}

TEST(Calibration, ATapIsMeasuredAgainstTheNearestClickAndTheOffsetStaysInRange) {
    CalibrationSession session(0.0);
    EXPECT_NEAR(session.Tap(0.59), -0.01, 1e-12);  // just before click 1, not after click 0
    EXPECT_NEAR(session.Tap(1.25), 0.05, 1e-12);
    CalibrationSession slow(0.0, 30);  // two-second clicks let an error beyond 300 ms through
    for (int i = 0; i < 10; ++i)
        slow.Tap(2.0 * i + 0.5);
    EXPECT_EQ(slow.SuggestedOffsetMs(), kMaxOffsetMs);
}

TEST(Calibration, AfterAPlayOnlyEnoughPressesGiveASuggestion) {
    std::vector<double> errors(29, 0.02);
    EXPECT_FALSE(SuggestOffsetAfterPlay(errors, 10).has_value());
    errors.push_back(0.02);
    EXPECT_EQ(SuggestOffsetAfterPlay(errors, 10), 30);  // the current offset moved by the median
    EXPECT_EQ(SuggestOffsetAfterPlay(errors, 295), 300);
}

}  // namespace
}  // namespace game
