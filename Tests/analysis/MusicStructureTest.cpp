// What the analyser finds beyond beat times, on synthetic songs whose bars, accents and sections
// are known: downbeats, accents, energy, sections, one beat level through a drum change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/analysis/AnalyzeFile.h"
#include "Tests/analysis/BeatMatch.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace engine::analysis {
namespace {

using namespace tamsine::testaudio;

// Renders the hits to a mono 16-bit WAV at 44.1 kHz and runs the file analyser on it. It returns a
// value, so it has to use EXPECT, because ASSERT needs a void function. After a failed analysis
// the caller goes on with an empty result, and the caller's own size checks must stop it before it
// indexes anything. A warning fails the test too.
AnalysisResult AnalyseSong(const TempFolder& folder, const std::vector<Hit>& hits, double seconds) {
    const auto path = folder / "song.wav";
    EXPECT_TRUE(WriteSong(path, kWav16, 44100, 1, seconds, hits));
    AnalysisOutcome out = AnalyzeFile(path);
    EXPECT_TRUE(out.Ok()) << out.error;
    EXPECT_TRUE(out.warning.empty()) << out.warning;
    return out.Ok() ? *out.result : AnalysisResult{};
}

// Index of the analysed beat nearest to t, or -1 if none lies within 50 ms.
int BeatAt(const AnalysisResult& r, double t) {
    int best = -1;
    for (std::size_t i = 0; i < r.beats.size(); ++i) {
        // The strict comparison keeps the earlier beat when two are equally near. The test of best
        // < 0 comes first, so beats is never indexed with -1.
        if (std::fabs(r.beats[i].time - t) < 0.05 &&
            (best < 0 ||
             std::fabs(r.beats[i].time - t) < std::fabs(r.beats[static_cast<std::size_t>(best)].time - t)))
            best = static_cast<int>(i);
    }
    return best;
}

// Median distance between neighbouring beats that both lie in [from, to]. A few missed or doubled
// beats hardly move it, as they would a mean. With no gap in the range it returns 0.0, which
// cannot pass for a real beat length.
double MedianGap(const AnalysisResult& r, double from, double to) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < r.beats.size(); ++i) {
        if (r.beats[i - 1].time >= from && r.beats[i].time <= to)
            gaps.push_back(r.beats[i].time - r.beats[i - 1].time);
    }
    if (gaps.empty()) return 0.0;
    // Only the element at index size / 2 has to be in its sorted place, so a full sort is not
    // needed. With an even count this is the upper of the two middle gaps: of 4 gaps, index 2.
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

// Drums on every beat, and a bass note and chord that change with every bar of four beats
// (kick on 1 and 3, snare on 2 and 4: the drums alone cannot tell beat 1 from beat 3).
std::vector<Hit> BarSong(const std::vector<double>& beats) {
    static constexpr double kRoot[4] = {55.0, 98.0, 73.4, 123.5};
    static constexpr double kChord[4][3] = {
        {220.0, 277.2, 329.6}, {784.0, 987.8, 1174.7}, {293.7, 370.0, 440.0}, {1318.5, 1661.2, 1975.5}};
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        // Four beats share a bar and the four chords repeat after 16 beats: beat 5 gives bar 1,
        // beat 16 gives bar 0 again.
        const std::size_t bar = (i / 4) % 4;
        hits.push_back({beats[i], i % 2 == 0 ? Voice::Kick : Voice::Snare, 0.3});
        hits.push_back({beats[i], Voice::Hat, 0.08});
        hits.push_back({beats[i], Voice::Bass, 0.15, kRoot[bar]});
        for (double hz : kChord[bar])
            hits.push_back({beats[i], Voice::Pluck, 0.04, hz});
    }
    // SongRenderer needs time order: its Render stops at the first hit that starts past the block
    // and would miss earlier ones listed after it.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    return hits;
}

// The parameter is the tempo in beats per minute.
class GrooveBars : public ::testing::TestWithParam<double> {};

// Pairs each true beat with an analysed one and asks whether bar position 0 falls on every fourth
// true beat, where BarSong changes the chord.
TEST_P(GrooveBars, DownbeatsFallOnTheChordChanges) {
    const double bpm = GetParam();
    TempFolder folder;
    const std::vector<double> truth = SteadyBeats(bpm, 40.0, 0.5);
    const AnalysisResult r = AnalyseSong(folder, BarSong(truth), 40.0);
    // The loop below uses a beat index to read shape, so the two must run in parallel.
    ASSERT_EQ(r.shape.size(), r.beats.size());
    ASSERT_FALSE(r.sections.empty());
    EXPECT_EQ(r.sections.front().firstBeat, 0u);
    EXPECT_EQ(r.sections.front().beatsPerBar, 4);
    EXPECT_NEAR(r.sections.front().bpm, bpm, bpm * 0.02);
    int right = 0;
    int checked = 0;
    // Leaves out the first four and the last four beats. At 90 BPM there are 60 beats, so k runs
    // from 4 to 55 and 52 beats can be checked.
    for (std::size_t k = 4; k + 4 < truth.size(); ++k) {
        const int i = BeatAt(r, truth[k]);
        if (i < 0) continue;
        ++checked;
        // Agreement counts both ways: a downbeat where one is due, and none where none is due.
        // Marking no downbeat at all would score 39 of 52 at 90 BPM, and bars shifted by two beats
        // would score half, both below the nine tenths asked for.
        right += (r.shape[static_cast<std::size_t>(i)].barPosition == 0) == (k % 4 == 0);
    }
    // Of the size - 8 beats tried, at most three may lack an analysed partner. Without this, a
    // result with few matching beats could pass on a handful of hits.
    ASSERT_GT(checked, static_cast<int>(truth.size()) - 12);
    EXPECT_GE(right, checked * 9 / 10) << right << " of " << checked;
    // Phrases start on downbeats only.
    for (const BeatShape& s : r.shape) {
        if (s.phraseStart) {
            EXPECT_EQ(s.barPosition, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tempi, GrooveBars, ::testing::Values(90.0, 128.0));

// Every fourth beat is loud and one stretch is turned down as a whole, so accent and energy can be
// told apart: accent is compared between beats of normal level, energy between the two levels.
TEST(MusicStructure, LoudClicksCarryTheAccentsAndAQuietStretchHasLowEnergy) {
    TempFolder folder;
    const std::vector<double> beats = SteadyBeats(120.0, 36.0, 0.5);
    std::vector<Hit> hits;
    for (std::size_t k = 0; k < beats.size(); ++k) {
        const bool quiet = beats[k] >= 14.0 && beats[k] < 22.0;  // 24 dB down for eight seconds
        // The two factors multiply: 0.8 and 0.25 at full level, about 0.05 and 0.016 in the quiet
        // stretch. Even a quiet accent is thus weaker than a plain beat elsewhere.
        const double gain = (k % 4 == 0 ? 0.8 : 0.25) * (quiet ? 0.063 : 1.0);
        hits.push_back({beats[k], Voice::Click, gain});
        hits.push_back({beats[k], Voice::Bass, gain * 0.3, 110.0});
    }
    const AnalysisResult r = AnalyseSong(folder, hits, 36.0);
    ASSERT_EQ(r.shape.size(), r.beats.size());
    double loud = 0.0, soft = 0.0, loudEnergy = 0.0, quietEnergy = 0.0;
    int nLoud = 0, nSoft = 0, nLoudEnergy = 0, nQuietEnergy = 0;
    for (std::size_t k = 2; k + 2 < beats.size(); ++k) {
        const int i = BeatAt(r, beats[k]);
        if (i < 0) continue;
        const BeatShape& s = r.shape[static_cast<std::size_t>(i)];
        // Beats from 13 to 15 s and from 21 to 23 s enter neither sum, so a value smoothed across
        // a level change cannot tip either mean.
        if (beats[k] < 13.0 || beats[k] > 23.0) {
            (k % 4 == 0 ? loud : soft) += s.accent;
            (k % 4 == 0 ? nLoud : nSoft) += 1;
            loudEnergy += s.energy;
            ++nLoudEnergy;
        } else if (beats[k] > 15.0 && beats[k] < 21.0) {
            quietEnergy += s.energy;
            ++nQuietEnergy;
        }
    }
    // Twelve loud beats can match here and eleven must. These counts are also divisors below, so
    // they are checked first.
    ASSERT_GT(nLoud, 10);
    ASSERT_GT(nQuietEnergy, 5);
    // The clicks differ by a factor of 3.2 in gain, while the mean accents need only differ by
    // more than 1.3.
    EXPECT_GT(loud / nLoud, 1.3 * soft / nSoft);
    EXPECT_GT(loudEnergy / nLoudEnergy, 0.6);
    EXPECT_LT(quietEnergy / nQuietEnergy, loudEnergy / nLoudEnergy - 0.4);
}

TEST(MusicStructure, ANewTextureStartsANewSection) {
    TempFolder folder;
    const std::vector<double> beats = SteadyBeats(120.0, 64.0, 0.5);
    // 32 s of the full groove, then bass and clicks only, in another key.
    std::vector<Hit> hits;
    const std::vector<Hit> groove = Groove(beats);
    for (const Hit& h : groove) {
        // At 120 BPM the beat at 32.0 s is number 63, the last of its bar. The groove's final hit
        // is therefore the half-beat hat at 31.75 s.
        if (h.time < 32.0) hits.push_back(h);
    }
    for (double t : beats) {
        if (t < 32.0) continue;
        hits.push_back({t, Voice::Click, 0.5});
        hits.push_back({t, Voice::Bass, 0.3, 82.4});
        hits.push_back({t, Voice::Pluck, 0.08, 987.8});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    const AnalysisResult r = AnalyseSong(folder, hits, 64.0);
    ASSERT_GE(r.sections.size(), 2u);
    bool near = false;
    for (const Section& s : r.sections) {
        // The first full bar of the new texture starts with beat 64 at 32.5 s. A bar lasts 2 s, so
        // 2.1 accepts a boundary up to one bar early or late, from 30.5 to 34.5 s. The opening
        // section starts at beat 0 and is no change, so it does not count.
        if (s.firstBeat > 0 && std::fabs(r.beats[s.firstBeat].time - 32.5) < 2.1) near = true;
        // The beat goes on unchanged, so the new texture must not be read as another tempo.
        EXPECT_NEAR(s.bpm, 120.0, 3.0);
    }
    EXPECT_TRUE(near) << r.sections.size() << " sections";
}

// Drums that switch to double time halfway: the beat keeps its level and its phase (a player keeps
// one grid, and the kick that goes on through the change stays on it).
TEST(MusicStructure, ADoubleTimeDrumChangeKeepsOneBeatLevel) {
    TempFolder folder;
    const std::vector<double> beats = SteadyBeats(90.0, 60.0, 0.5);
    // Both grids start at 0.5 s, so every second fast beat falls on a slow one. Groove puts kicks
    // on even indices, so after the change the kicks mark the 90 BPM grid and the snares fall
    // halfway between.
    const std::vector<double> fast = SteadyBeats(180.0, 60.0, 0.5);
    std::vector<Hit> hits;
    for (const Hit& h : Groove(beats)) {
        if (h.time < 30.0) hits.push_back(h);
    }
    for (const Hit& h : Groove(fast)) {
        if (h.time >= 30.0) hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    const AnalysisResult r = AnalyseSong(folder, hits, 60.0);
    // The gap is about 0.667 s at the 90 BPM level and 0.333 s at the double one, so a tolerance
    // of 0.02 separates them clearly. Both ranges stay away from the ends of the song and from the
    // change at 30 s.
    EXPECT_NEAR(MedianGap(r, 2.0, 28.0), 60.0 / 90.0, 0.02);
    EXPECT_NEAR(MedianGap(r, 34.0, 58.0), 60.0 / 90.0, 0.02);
    // Every beat after the change on the grid of the first half: half a beat off is 0.5 here.
    int after = 0;
    for (const Beat& b : r.beats) {
        if (b.time < 31.0 || b.time > 58.0) continue;
        // Beat number on the 90 BPM grid. A beat at 31.167 s gives 46.0, while one on a snare at
        // 31.5 s gives 46.5 and fails.
        const double k = (b.time - 0.5) / (60.0 / 90.0);
        EXPECT_NEAR(k, std::round(k), 0.1) << "a beat at " << b.time << " s is off the first half's grid";
        ++after;
    }
    // The grid has 41 beats between 31 and 58 s, so three may be missing. The count also keeps the
    // loop above from passing without a single beat.
    EXPECT_GE(after, 38);
}

// A sound without a pulse, made one sample at a time from the sample index in the whole file and a
// random generator. Each sound uses just one of the two.
struct NoPulse {
    const char* name;
    std::function<float(std::int64_t, std::mt19937&)> sample;
};

class NoSteadyBeat : public ::testing::TestWithParam<NoPulse> {};

// The error text is checked as well as the failure, so that a file that could not be read does not
// count as a refusal.
TEST_P(NoSteadyBeat, IsRefusedRatherThanGivenAMadeUpTempo) {
    TempFolder folder;
    const auto path = folder / "nopulse.wav";
    // The fixed seed gives the same noise in every run. The generator lives outside the callback,
    // so its sequence runs on from block to block instead of repeating.
    std::mt19937 random(11);
    ASSERT_TRUE(WriteAudio(path, kWav16, 44100, 1, 20 * 44100, [&](std::int64_t first, std::span<float> out) {
        // first + i is the position in the whole file. With i alone, the chord's phase would jump
        // at every block border, and such regular clicks could pass for a beat.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = GetParam().sample(first + static_cast<std::int64_t>(i), random);
    }));
    const AnalysisOutcome out = AnalyzeFile(path);
    EXPECT_FALSE(out.Ok());
    EXPECT_NE(out.error.find("no steady beat found"), std::string::npos) << out.error;
}

// The last argument names each case after its sound. GoogleTest accepts only letters, digits and
// underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(Sounds, NoSteadyBeat,
                         ::testing::Values(NoPulse{"WhiteNoise",
                                                   [](std::int64_t, std::mt19937& g) {
                                                       return std::uniform_real_distribution<float>(-0.5f,
                                                                                                    0.5f)(g);
                                                   }},
                                           NoPulse{"HeldChord",
                                                   [](std::int64_t n, std::mt19937&) {
                                                       const double s = static_cast<double>(n) / 44100.0;
                                                       return static_cast<float>(
                                                           0.2 * std::sin(2 * 3.14159265 * 220.0 * s) +
                                                           0.2 * std::sin(2 * 3.14159265 * 277.2 * s));
                                                   }}),
                         [](const auto& p) { return std::string(p.param.name); });

// A truncated file still gives a result, with a warning that tells the file and the time of the
// cut.
TEST(AnalyzeFile, ACutFileIsAnalysedAsFarAsItReadsWithOneWarning) {
    TempFolder folder;
    const auto path = folder / "cut.wav";
    const std::vector<double> truth = SteadyBeats(120.0, 30.0, 0.5);
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 30.0, Groove(truth)));
    // Keep the header and the first 20 s of 16-bit samples; the header still announces 30 s.
    std::filesystem::resize_file(path, 44 + 20 * 44100 * 2);
    const AnalysisOutcome out = AnalyzeFile(path);
    ASSERT_TRUE(out.Ok()) << out.error;
    EXPECT_NE(out.warning.find("cut at 0:20.0"), std::string::npos) << out.warning;
    EXPECT_NE(out.warning.find("cut.wav"), std::string::npos) << out.warning;
    // The duration must come from the samples that could be read, not from the 30 s in the header.
    EXPECT_NEAR(out.result->audioDuration, 20.0, 0.01);
    const MatchStats m = MatchBeats(out.result->beats, truth, 1.0, 19.0);
    EXPECT_GE(m.FMeasure(), 0.95);
}

// The progress callback raises the flag once the reported fraction passes 0.2, so the request
// arrives in the middle of the work. If no progress came at all, the flag would stay down and the
// check for a failed outcome would catch it.
TEST(AnalyzeFile, ACancelledAnalysisStopsWithoutAResult) {
    TempFolder folder;
    const auto path = folder / "song.wav";
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 20.0, Groove(SteadyBeats(120.0, 20.0))));
    std::atomic<bool> cancel{false};
    double last = 0.0;
    const AnalysisOutcome out = AnalyzeFile(
        path,
        [&](double f) {
            last = f;
            if (f > 0.2) cancel = true;
        },
        &cancel);
    EXPECT_FALSE(out.Ok());
    EXPECT_EQ(out.error, kCancelled);
    // last keeps the final fraction reported, so this limits how far the work may run on after the
    // request.
    EXPECT_LT(last, 0.5);
}

}  // namespace
}  // namespace engine::analysis
