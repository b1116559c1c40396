// The analyser on whole synthetic songs, written to real files and read back through libsndfile.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Engine/analysis/AnalyzeFile.h"
#include "Tests/analysis/BeatMatch.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace engine::analysis {
namespace {

using namespace tamsine::testaudio;

// A failed ASSERT leaves just this helper, not the calling test. Times must rise strictly, so two
// beats at the same moment fail as well.
void ExpectWellFormed(const AnalysisResult& r) {
    ASSERT_GE(r.beats.size(), 2u);
    for (std::size_t i = 0; i < r.beats.size(); ++i) {
        EXPECT_TRUE(r.beats[i].isBeat);
        EXPECT_GE(r.beats[i].time, 0.0);
        EXPECT_LE(r.beats[i].time, r.audioDuration);
        if (i > 0) {
            EXPECT_GT(r.beats[i].time, r.beats[i - 1].time) << "beat " << i;
        }
    }
}

struct FormatCase {
    const char* name;
    // Names the file on disk; the encoding itself comes from format.
    const char* extension;
    int format;
    int sampleRate;
    int channels;
};

class ClickTrackFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ClickTrackFormats, FindsEveryClickAtTheKnownTempo) {
    const FormatCase& c = GetParam();
    TempFolder folder;
    const auto path = folder / (std::string("clicks.") + c.extension);
    const std::vector<double> truth = SteadyBeats(120.0, 20.0, 0.25);
    ASSERT_TRUE(WriteSong(path, c.format, c.sampleRate, c.channels, 20.0, ClickTrack(truth)));

    const AnalysisOutcome out = AnalyzeFile(path);
    // Must stay an ASSERT: the next line dereferences the result, which a failed analysis need not
    // have.
    ASSERT_TRUE(out.Ok()) << out.error;
    const AnalysisResult& r = *out.result;
    ExpectWellFormed(r);
    EXPECT_NEAR(r.tempo, 120.0, 0.5);
    // Lossy codecs may pad the end by a frame or so.
    EXPECT_NEAR(r.audioDuration, 20.0, c.format == kWav16 || c.format == kFlac16 ? 0.001 : 0.06);
    // The first and last second are left out, so edge beats do not affect the score. At two beats
    // a second, 18 s hold 36 true beats. One missed or one extra beat gives 72/73 or 70/71, about
    // 0.986, and passes; one beat moved out of tolerance gives 35/36, about 0.972, and fails.
    const MatchStats m = MatchBeats(r.beats, truth, 1.0, 19.0);
    EXPECT_GE(m.FMeasure(), 0.98) << m.matched << " of " << m.truth << ", " << m.analysed << " analysed";
    // Matching allows 70 ms either way, so a constant shift of, say, 20 ms would still score a
    // full F-measure. The median error catches it.
    EXPECT_NEAR(m.medianErrorSeconds, 0.0, 0.005);
}

// The same clicks go through lossless and lossy codecs, mono and stereo, and rates from 8 to 96
// kHz, so a failure in one row points to decoding or rate handling.
INSTANTIATE_TEST_SUITE_P(Formats, ClickTrackFormats,
                         ::testing::Values(FormatCase{"Wav44kStereo", "wav", kWav16, 44100, 2},
                                           FormatCase{"Flac48kMono", "flac", kFlac16, 48000, 1},
                                           FormatCase{"Vorbis22kMono", "ogg", kOggVorbis, 22050, 1},
                                           FormatCase{"Opus48kStereo", "opus", kOggOpus, 48000, 2},
                                           FormatCase{"Mp344kStereo", "mp3", kMp3, 44100, 2},
                                           FormatCase{"Wav96kStereo", "wav", kWav16, 96000, 2},
                                           FormatCase{"Wav8kMono", "wav", kWav16, 8000, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// A single tempo value cannot describe this song, so the spacing of the beats is measured
// separately on each side of the change.
TEST(AnalyzeFile, FollowsATempoChangeFrom120To90) {
    TempFolder folder;
    const auto path = folder / "change.flac";
    // 30 beats at 120 bpm (15 s), then 90 bpm to the end.
    const std::vector<double> truth = BeatTimes(0.5, 30.0, {120.0, 90.0}, 30);
    ASSERT_TRUE(WriteSong(path, kFlac16, 44100, 2, 30.0, Groove(truth)));

    const AnalysisOutcome out = AnalyzeFile(path);
    ASSERT_TRUE(out.Ok()) << out.error;
    ExpectWellFormed(*out.result);
    const std::vector<Beat>& beats = out.result->beats;
    const MatchStats m = MatchBeats(beats, truth, 1.0, 29.0);
    EXPECT_GE(m.FMeasure(), 0.95) << m.matched << " of " << m.truth << ", " << m.analysed << " analysed";

    // Typical spacing of neighbouring beats that both lie in the range. The median keeps one
    // missed beat, which doubles a gap, from shifting the answer. With no such pair it returns 0,
    // which fails the comparison instead of indexing an empty list.
    auto medianGap = [&](double from, double to) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < beats.size(); ++i) {
            if (beats[i - 1].time >= from && beats[i].time <= to)
                gaps.push_back(beats[i].time - beats[i - 1].time);
        }
        if (gaps.empty()) return 0.0;
        std::sort(gaps.begin(), gaps.end());
        return gaps[gaps.size() / 2];
    };
    // The windows stop short of the change near 15 s, giving the tracker room to settle. A gap of
    // 0.5 s within 0.01 s means roughly 118 to 122 bpm.
    EXPECT_NEAR(medianGap(2.0, 14.0), 0.5, 0.01);
    EXPECT_NEAR(medianGap(17.0, 29.0), 60.0 / 90.0, 0.01);
}

// The beat level inside the preferred band: fast songs are not halved, slow ones not doubled.
class GrooveTempo : public ::testing::TestWithParam<double> {};

TEST_P(GrooveTempo, TracksTheGrooveAtItsOwnLevel) {
    const double bpm = GetParam();
    TempFolder folder;
    const auto path = folder / "groove.wav";
    const std::vector<double> truth = SteadyBeats(bpm, 30.0, 0.4);
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 30.0, Groove(truth)));

    const AnalysisOutcome out = AnalyzeFile(path);
    ASSERT_TRUE(out.Ok()) << out.error;
    // One percent is far too narrow for an octave error: 174 read as 87, or 72 read as 144, fails
    // here.
    EXPECT_NEAR(out.result->tempo, bpm, bpm * 0.01);
    const MatchStats m = MatchBeats(out.result->beats, truth, 1.0, 29.0);
    EXPECT_GE(m.FMeasure(), 0.97) << m.matched << " of " << m.truth << ", " << m.analysed << " analysed";
}

INSTANTIATE_TEST_SUITE_P(Band, GrooveTempo, ::testing::Values(72.0, 96.0, 128.0, 150.0, 174.0));

// A slow ballad just below the preferred band: bass on every beat, kick and snare on every other,
// hats on every eighth, a little softer between the beats. Its eighths at twice the tempo have no
// subdivisions of their own, and the kick and bass mark the quarters: the beat is the quarter.
TEST(AnalyzeFile, ReadsASlowBalladAtItsQuartersNotItsEighths) {
    const double bpm = 64.0;
    TempFolder folder;
    const auto path = folder / "ballad.wav";
    const std::vector<double> truth = SteadyBeats(bpm, 40.0, 0.4);
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const double t = truth[i];
        hits.push_back({t, Voice::Bass, 0.15, i % 4 < 2 ? 55.0 : 73.4});
        hits.push_back({t, Voice::Hat, 0.1});
        // Half a beat later: 30 / 64 is about 0.469 s, against 0.9375 s from one beat to the next.
        hits.push_back({t + 30.0 / bpm, Voice::Hat, 0.08});
        // Over four beats this gives kick, nothing, snare, nothing, so the drums alone repeat at
        // half the beat rate.
        if (i % 2 == 0) hits.push_back({t, i % 4 == 0 ? Voice::Kick : Voice::Snare, 0.3});
    }
    // The hat between the beats is pushed before the drum on the beat, so the list is out of time
    // order until sorted.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 40.0, hits));

    const AnalysisOutcome out = AnalyzeFile(path);
    ASSERT_TRUE(out.Ok()) << out.error;
    EXPECT_NEAR(out.result->tempo, bpm, bpm * 0.01);
    const MatchStats m = MatchBeats(out.result->beats, truth, 1.0, 39.0);
    // Beats on every eighth would match all the quarters but be half wrong: precision 0.5 and
    // recall 1 give about 0.67.
    EXPECT_GE(m.FMeasure(), 0.97) << m.matched << " of " << m.truth << ", " << m.analysed << " analysed";
}

// A song whose last bar ends on softer beats than the rest keeps its beats to the last note, and
// none after it.
TEST(AnalyzeFile, KeepsTheSoftBeatsThatEndASong) {
    TempFolder folder;
    const auto path = folder / "ending.wav";
    const std::vector<double> truth = SteadyBeats(120.0, 16.0, 0.25);
    // The groove covers all the beats at first. Whatever sounds more than 10 ms after the third
    // beat from the end is then removed, leaving the last two beats clear for the softer hits.
    std::vector<Hit> hits = Groove(truth);
    // The last two beats: a hat and a bass note alone, at half the groove's level.
    std::erase_if(hits, [&](const Hit& h) { return h.time > truth[truth.size() - 3] + 0.01; });
    for (std::size_t i = truth.size() - 2; i < truth.size(); ++i) {
        hits.push_back({truth[i], Voice::Hat, 0.05});
        hits.push_back({truth[i], Voice::Bass, 0.07, 55.0});
    }
    // The file runs to 20 s while the beats were made for 16, so a tracker that carries on at its
    // period has about four seconds in which to add false beats.
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 1, 20.0, hits));
    const AnalysisOutcome out = AnalyzeFile(path);
    ASSERT_TRUE(out.Ok()) << out.error;
    const std::vector<Beat>& beats = out.result->beats;
    ASSERT_FALSE(beats.empty());
    // Bounds the ending both ways: stopping a beat early or running one past the end is 0.5 s off,
    // far beyond 20 ms.
    EXPECT_NEAR(beats.back().time, truth.back(), 0.02);
}

TEST(AnalyzeFile, ReportsProgressFromZeroToOne) {
    TempFolder folder;
    const auto path = folder / "clicks.wav";
    ASSERT_TRUE(WriteSong(path, kWav16, 44100, 2, 20.0, ClickTrack(SteadyBeats(100.0, 20.0))));
    std::vector<double> seen;
    const AnalysisOutcome out = AnalyzeFile(path, [&](double f) { seen.push_back(f); });
    ASSERT_TRUE(out.Ok()) << out.error;
    // Also keeps front() and back() from being called on an empty list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0.0);
    EXPECT_EQ(seen.back(), 1.0);
    // Repeated values are allowed; a step backwards is not.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

struct BadInput {
    const char* name;
    // Called inside the test with that test's own folder; it creates the bad input, if there is
    // any to create, and returns its path.
    std::function<std::filesystem::path(const TempFolder&)> make;
    const char* errorHas;
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

// The message must give both the reason and the file name, so it makes sense without further
// context.
TEST_P(BadInputs, FailWithOneClearMessage) {
    TempFolder folder;
    const auto path = GetParam().make(folder);
    std::vector<double> seen;
    const AnalysisOutcome out = AnalyzeFile(path, [&](double f) { seen.push_back(f); });
    EXPECT_FALSE(out.Ok());
    EXPECT_NE(out.error.find(GetParam().errorHas), std::string::npos) << out.error;
    EXPECT_NE(out.error.find(path.filename().string()), std::string::npos) << out.error;
    // Failing before the first report is fine, but a failed analysis must not claim to be
    // complete. The empty() check has to come first, as back() needs an element.
    EXPECT_TRUE(seen.empty() || seen.back() < 1.0);
}

// The cases run from the path to the content: nothing there, not a file, no bytes, not decodable,
// no samples, no sound, no beat interval. Each expects its own wording, so a failure caught at the
// wrong stage shows up.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputs,
    ::testing::Values(BadInput{"Missing", [](const TempFolder& f) { return f / "nothing-here.wav"; },
                               "no such file"},
                      BadInput{"Folder",
                               [](const TempFolder& f) {
                                   // The folder has an audio extension, so its name alone does not
                                   // give it away.
                                   std::filesystem::create_directory(f / "a-folder.wav");
                                   return f / "a-folder.wav";
                               },
                               "not a regular file"},
                      BadInput{"EmptyFile",
                               [](const TempFolder& f) {
                                   WriteText(f / "empty.wav", "");
                                   return f / "empty.wav";
                               },
                               "empty"},
                      BadInput{"NotAudio",
                               [](const TempFolder& f) {
                                   WriteText(f / "notes.mp3", "these are words, not sound\n");
                                   return f / "notes.mp3";
                               },
                               "cannot decode"},
                      BadInput{"HeaderOnly",
                               [](const TempFolder& f) {
                                   // Zero frames: a proper WAV header with nothing behind it,
                                   // unlike the file of no bytes above.
                                   WriteAudio(f / "header.wav", kWav16, 44100, 2, 0,
                                              [](std::int64_t, std::span<float>) {});
                                   return f / "header.wav";
                               },
                               "no audio samples"},
                      BadInput{"Silent",
                               [](const TempFolder& f) {
                                   // Ten seconds that decode normally, so the refusal has to come
                                   // from the signal level and not from the length.
                                   WriteAudio(f / "silence.flac", kFlac16, 44100, 2, 10 * 44100,
                                              [](std::int64_t, std::span<float> out) {
                                                  std::fill(out.begin(), out.end(), 0.0f);
                                              });
                                   return f / "silence.flac";
                               },
                               "silent"},
                      BadInput{"OneClickOnly",
                               [](const TempFolder& f) {
                                   // One click in 0.4 s gives an onset but no second one to
                                   // measure a beat period from.
                                   WriteSong(f / "short.wav", kWav16, 44100, 1, 0.4, ClickTrack({0.1}));
                                   return f / "short.wav";
                               },
                               "no two beats"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine::analysis
