// Levels made from real analyses of synthetic songs: the chart keeps the tap grid the player
// learnt when the drums change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Chart/ChartFigures.h"
#include "Chart/ChartGenerator.h"
#include "Engine/analysis/AnalyzeFile.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace game {
namespace {

namespace an = engine::analysis;
using namespace tamsine::testaudio;

// Drums that switch to double time halfway through a 90 bpm song: the beat the player taps stays
// at 90 bpm, so on each side of the change every difficulty's presses keep one grid of that
// period, at the density of that grid and not of the drums.
TEST(ChartFromAudio, ADoubleTimeDrumChangeKeepsOneTapGrid) {
    TempFolder folder;
    const auto path = folder / "switch.wav";
    constexpr double kPeriod = 60.0 / 90.0;
    std::vector<Hit> hits;
    for (const Hit& h : Groove(SteadyBeats(90.0, 60.0, 0.5))) {
        if (h.time < 30.0) hits.push_back(h);
    }
    for (const Hit& h : Groove(SteadyBeats(180.0, 60.0, 0.5))) {
        if (h.time >= 30.0) hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 60.0, hits));
    const an::AnalysisOutcome out = an::AnalyzeFile(path);
    ASSERT_TRUE(out.Ok()) << out.error;
    const an::AnalysisResult& song = *out.result;
    for (ChartDifficulty d : {ChartDifficulty::Easy, ChartDifficulty::Normal, ChartDifficulty::Hard}) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        const an::AnalysisResult grid = ChartGrid(song, d);
        // A grid with points between beats keeps its own steady half-beat grid.
        const double period = grid.beats.size() > song.beats.size() ? kPeriod / 2 : kPeriod;
        std::vector<double> halves[2];
        for (const ChartEvent& e : EventsOf(table, grid.beats.size())) {
            const double t = grid.beats[static_cast<std::size_t>(e.beat)].time;
            // The second after the change is left out: the grid may settle there.
            if (std::fabs(t - 30.0) > 1.0) halves[t < 30.0 ? 0 : 1].push_back(t);
        }
        for (const std::vector<double>& half : halves) {
            ASSERT_GT(half.size(), 5u);
            // Every press a whole number of 90 bpm beats from the first one of its half.
            for (double t : half) {
                const double beats = (t - half.front()) / period;
                EXPECT_NEAR(beats, std::round(beats), 0.08) << "a press at " << t << " s is off the grid";
            }
        }
        // On beats, the density of the grid, not of the drums. Between beats Hard presses where the
        // music strikes, and double-time drums strike every half beat: more presses there, but
        // still fewer than the drums' doubling would give.
        if (period == kPeriod)
            EXPECT_LE(halves[1].size(), halves[0].size() + 8);
        else
            EXPECT_LT(halves[1].size(), 2 * halves[0].size());
        EXPECT_EQ(MeasureChart(table, song, d).violations, 0);
    }
}

}  // namespace
}  // namespace game
