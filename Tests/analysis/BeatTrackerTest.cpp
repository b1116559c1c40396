// The tracker and the tempo path on onset-strength curves built by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Engine/analysis/BeatTracker.h"
#include "Engine/analysis/TempoPath.h"

namespace engine::analysis {
namespace {

// Peaks of height 3 (and 'sub' between them) on a slightly negative floor, like a normalised envelope.
std::vector<float> Pulses(std::size_t frames, double first, double period, float sub = 0.0f,
                          const std::vector<int>& missing = {}) {
    std::vector<float> x(frames, -0.3f);
    int index = 0;
    for (double t = first; t < static_cast<double>(frames); t += period, ++index) {
        if (std::find(missing.begin(), missing.end(), index) != missing.end()) continue;
        const auto at = static_cast<std::size_t>(std::lround(t));
        if (at >= frames) break;
        x[at] = 3.0f;
        const auto half = static_cast<std::size_t>(std::lround(t + period / 2.0));
        if (sub > 0.0f && half < frames) x[half] = sub;
    }
    return x;
}

TEST(BeatTracker, LandsOnEveryPulseAndBridgesMissingOnes) {
    const std::vector<float> x = Pulses(2000, 13.0, 50.0, 0.0f, {10, 11, 12});
    const std::vector<double> beats = TrackBeats(x, std::vector<double>(x.size(), 50.0));
    ASSERT_EQ(beats.size(), 40u);
    for (std::size_t i = 0; i < beats.size(); ++i)
        EXPECT_NEAR(beats[i], 13.0 + 50.0 * i, 0.5) << i;
}

TEST(BeatTracker, KeepsToThePeriodWhenOffbeatsAreWeaker) {
    const std::vector<float> x = Pulses(3000, 20.0, 60.0, 1.5f);
    const std::vector<double> beats = TrackBeats(x, std::vector<double>(x.size(), 60.0));
    ASSERT_GE(beats.size(), 49u);
    for (double b : beats)
        EXPECT_NEAR(std::fmod(b - 20.0 + 30.0, 60.0), 30.0, 0.6) << b;
}

struct PhaseCase {
    const char* name;
    float oldPhaseAfter;    // height of the peaks left on the first half's grid after the accents move
    double expectedOffset;  // of the second half's beats from that grid, in periods
};

class PhaseThroughAJump : public ::testing::TestWithParam<PhaseCase> {};

// Pulses every 50 frames; from frame 1500 on the strong peaks sit half a beat later.
TEST_P(PhaseThroughAJump, KeepsThePhaseWhereItsBeatsStillLandOnOnsets) {
    const PhaseCase c = GetParam();
    std::vector<float> x = Pulses(1500, 13.0, 50.0);
    const std::vector<float> later = Pulses(1500, 38.0, 50.0);
    x.insert(x.end(), later.begin(), later.end());
    if (c.oldPhaseAfter > 0.0f) {
        for (std::size_t t = 1513; t < x.size(); t += 50)
            x[t] = c.oldPhaseAfter;
    }
    const std::vector<double> beats = TrackBeats(x, std::vector<double>(x.size(), 50.0));
    int after = 0;
    for (double b : beats) {
        if (b < 100.0 || (b > 1400.0 && b < 1700.0)) continue;
        const double offset = b < 1400.0 ? 0.0 : c.expectedOffset;
        EXPECT_NEAR(std::fmod(b - 13.0 - 50.0 * offset + 500.0, 50.0), 0.0, 1.0) << b;
        after += b > 1700.0 ? 1 : 0;
    }
    EXPECT_GE(after, 24);
}

INSTANTIATE_TEST_SUITE_P(Jumps, PhaseThroughAJump,
                         ::testing::Values(PhaseCase{"OldGridStillSounds", 1.5f, 0.0},
                                           PhaseCase{"OldGridFallsSilent", 0.0f, 0.5}),
                         [](const auto& p) { return std::string(p.param.name); });

struct LevelCase {
    double bpm;
    float subdivision;
    double expected;
    int accentEvery = 0;       // every n-th pulse twice as strong (0: none)
    bool bassOnBeats = false;  // a low-band curve with the beats alone (otherwise none is given)
};

class TempoLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(TempoLevel, PicksTheSubdividedLevelInsideTheBand) {
    const LevelCase c = GetParam();
    const double period = 6000.0 / c.bpm;
    std::vector<float> x = Pulses(6000, 30.0, period, c.subdivision);
    if (c.accentEvery > 0) {
        for (double t = 30.0; t < 6000.0; t += c.accentEvery * period)
            x[static_cast<std::size_t>(std::lround(t))] = 6.0f;
    }
    const std::vector<float> bass = c.bassOnBeats ? Pulses(6000, 30.0, period) : std::vector<float>{};
    const TempoPathResult r = EstimateTempoPath(x, 100.0, {}, bass);
    EXPECT_NEAR(r.medianBpm, c.expected, c.expected * 0.015);
    ASSERT_EQ(r.periodFrames.size(), x.size());
    EXPECT_NEAR(r.periodFrames[3000], 6000.0 / c.expected, 6000.0 / c.expected * 0.015);
}

INSTANTIATE_TEST_SUITE_P(Levels, TempoLevel,
                         ::testing::Values(LevelCase{174.0, 1.5f, 174.0},  // fast with eighths: not halved
                                           LevelCase{72.0, 1.0f, 72.0},    // slow with eighths: not doubled
                                           LevelCase{120.0, 0.0f, 120.0},  // bare pulse, halves out of band
                                           LevelCase{50.0, 1.5f, 100.0},   // below the band: its eighths
                                           // just below the band, where the eighths' level has no
                                           // subdivisions of its own: the beat stays where the kick
                                           // and bass mark it, not where they sound on every eighth
                                           LevelCase{64.0, 1.5f, 64.0, 0, true}, LevelCase{64.0, 1.5f, 128.0},
                                           LevelCase{240.0, 0.0f, 120.0},  // above the band: every other
                                           // a bare fast pulse whose pattern comes round every four
                                           // pulses is the beat, not the eighths of 84 bpm
                                           LevelCase{168.0, 0.0f, 168.0, 4},
                                           // one accent in eight pulses: eighths under 80 bpm
                                           LevelCase{160.0, 0.0f, 80.0, 8}));

// A passage with no pulse (a held pad, one chord a bar) between two steady ones: the path keeps the
// tempo through it instead of wandering to whatever its few onsets line up with.
TEST(TempoPath, HoldsTheTempoThroughAPassageWithoutPulse) {
    std::vector<float> x = Pulses(3000, 20.0, 6000.0 / 128.0, 1.0f);
    // A chord a bar, and onsets at no steady spacing.
    std::vector<float> pad(1500, -0.3f);
    for (std::size_t t = 100; t < pad.size(); t += 375)
        pad[t] = 3.0f;
    std::uint32_t seed = 12345u;
    for (int i = 0; i < 30; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pad[(seed >> 8) % pad.size()] = 3.0f;
    }
    x.insert(x.end(), pad.begin(), pad.end());
    const std::vector<float> after = Pulses(3000, 20.0, 6000.0 / 128.0, 1.0f);
    x.insert(x.end(), after.begin(), after.end());
    const TempoPathResult r = EstimateTempoPath(x, 100.0);
    for (std::size_t f = 3000; f < 4500; f += 100)
        EXPECT_NEAR(6000.0 / r.periodFrames[f], 128.0, 3.0) << "at frame " << f;
}

TEST(TempoPath, FollowsAStepFrom120To90) {
    std::vector<float> x = Pulses(3000, 20.0, 50.0, 1.0f);
    const std::vector<float> slow = Pulses(3000, 0.0, 6000.0 / 90.0, 1.0f);
    x.insert(x.end(), slow.begin(), slow.end());
    const TempoPathResult r = EstimateTempoPath(x, 100.0);
    EXPECT_NEAR(6000.0 / r.periodFrames[1500], 120.0, 2.0);
    EXPECT_NEAR(6000.0 / r.periodFrames[4500], 90.0, 1.5);
}

}  // namespace
}  // namespace engine::analysis
