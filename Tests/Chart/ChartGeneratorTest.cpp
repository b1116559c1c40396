// The level generator's rules on synthetic analyses: whole-song coverage, spacing per difficulty,
// obstacles on accents, gaps before phrases, the lead-in, quiet passages, tempo changes, one tap grid.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Chart/ChartFigures.h"
#include "Chart/ChartGenerator.h"
#include "Chart/SongLevel.h"
#include "Engine/analysis/AnalysisJson.h"

namespace game {
namespace {

namespace an = engine::analysis;
using BT = EffectBeats::BannerType;

struct Span {
    std::size_t firstBeat;
    double bpm;
};

// Beats at the given tempi (a new span starts a section), bars of four, a phrase every four bars,
// accents strongest on the downbeat, then beat 3; energy 1 unless quiet; halfway to each next beat
// an onset of accent `offbeat` (negative: not measured, as in an older analysis).
an::AnalysisResult Song(std::size_t beats, std::vector<Span> spans, std::size_t quietFrom = 0,
                        std::size_t quietTo = 0, double offbeat = -1.0) {
    an::AnalysisResult r;
    double t = 0.5;
    std::size_t span = 0;
    std::size_t sectionStart = 0;
    for (std::size_t i = 0; i < beats; ++i) {
        if (span + 1 < spans.size() && i == spans[span + 1].firstBeat) {
            ++span;
            sectionStart = i;
        }
        if (i == sectionStart) r.sections.push_back({i, spans[span].bpm, 4});
        r.beats.push_back({t, true});
        an::BeatShape s;
        s.barPosition = static_cast<int>((i - sectionStart) % 4);
        s.phraseStart = (i - sectionStart) % 16 == 0;
        // A little variation, the same on every run.
        const double wobble = 0.1 * std::sin(static_cast<double>(i) * 1.7);
        s.accent = (s.barPosition == 0 ? 1.8 : s.barPosition == 2 ? 1.2 : 0.5) + wobble;
        s.energy = i >= quietFrom && i < quietTo ? 0.1 : 1.0;
        if (i + 1 < beats) s.offbeat = offbeat;
        r.shape.push_back(s);
        t += 60.0 / spans[span].bpm;
    }
    r.tempo = spans[0].bpm;
    r.audioDuration = t;
    return r;
}

constexpr ChartDifficulty kAll[] = {ChartDifficulty::Easy, ChartDifficulty::Normal, ChartDifficulty::Hard};

// The bounds each difficulty's density must stay in.
std::pair<double, double> Band(ChartDifficulty d) {
    switch (d) {
        case ChartDifficulty::Easy:
            return {20.0, 45.0};
        case ChartDifficulty::Normal:
            return {40.0, 75.0};
        case ChartDifficulty::Hard:
            return {70.0, 130.0};
    }
    return {0, 0};
}

void ExpectWellFormed(const LevelTable& table, const an::AnalysisResult& song) {
    const auto n = static_cast<int32_t>(song.beats.size());
    for (const auto& [key, info] : table) {
        EXPECT_GE(key, 1);
        EXPECT_LE(key, n) << "a row past the last beat";
        EXPECT_NE(info.bannerType, BT::BannerMove);
        EXPECT_GE(info.angle, -65.0f);
        EXPECT_LE(info.angle, 65.0f);
        EXPECT_EQ(info.radius, 1.0f);
        // A gap needs a point before it to open its window on.
        if (info.bannerType == BT::Disconnect) {
            EXPECT_GE(key, 3);
        }
    }
}

struct LengthCase {
    std::size_t beats;
    double bpm;
    double offbeat = -1.0;  // the accent between beats; negative: not measured
};

class ChartLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ChartLengths, EveryDifficultyCoversTheWholeSongWithinItsRules) {
    const an::AnalysisResult song = Song(GetParam().beats, {{0, GetParam().bpm}}, 0, 0, GetParam().offbeat);
    for (ChartDifficulty d : kAll) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        const an::AnalysisResult grid = ChartGrid(song, d);
        ExpectWellFormed(table, grid);
        const ChartFigures f = MeasureChart(table, song, d);
        EXPECT_EQ(f.violations, 0);
        EXPECT_GE(f.minSpacing, RulesFor(d).minSpacing - 1e-4);
        // With one point per beat, at a slow tempo a level cannot press more often than the beats
        // allow; with the eighth notes struck Hard presses between them too, and so does Normal
        // below the preferred beat band.
        const bool eighths = GetParam().offbeat >= 0.0 && GetParam().bpm <= RulesFor(d).halfBeatsUpTo;
        EXPECT_EQ(grid.beats.size(), eighths ? 2 * song.beats.size() - 1 : song.beats.size());
        EXPECT_GE(f.perMinute, eighths ? Band(d).first : std::min(Band(d).first, 0.8 * GetParam().bpm));
        EXPECT_LE(f.perMinute, Band(d).second);
        EXPECT_LE(f.longestEmptyBeats, d == ChartDifficulty::Easy ? 16 : 8);
        // This song has two strong beats a bar; an obstacle on every beat would give 1.
        EXPECT_GE(f.accentRatio, d == ChartDifficulty::Hard ? 0.95 : 1.1);
        // The lead-in: two bars before the first press; the end: events until the last bars.
        const std::vector<ChartEvent> events = EventsOf(table, grid.beats.size());
        ASSERT_FALSE(events.empty());
        auto timeOf = [&](const ChartEvent& e) { return grid.beats[static_cast<std::size_t>(e.beat)].time; };
        EXPECT_GE(timeOf(events.front()), song.beats[8].time - 1e-9);
        EXPECT_GE(timeOf(events.back()), song.beats[song.beats.size() - 12].time);
        bool between = false;
        for (const ChartEvent& e : events)
            between = between || !grid.beats[static_cast<std::size_t>(e.beat)].isBeat;
        EXPECT_EQ(between, eighths);
        // Same analysis, same chart.
        const LevelTable again = GenerateChart(song, d);
        ASSERT_EQ(again.size(), table.size());
        for (auto a = again.begin(), b = table.begin(); a != again.end(); ++a, ++b) {
            EXPECT_EQ(a->first, b->first);
            EXPECT_EQ(a->second.bannerType, b->second.bannerType);
            EXPECT_EQ(a->second.angle, b->second.angle);
        }
    }
}

// 339 is the last row of the built-in table: a song one beat longer must still be played to its end.
INSTANTIATE_TEST_SUITE_P(Lengths, ChartLengths,
                         ::testing::Values(LengthCase{100, 120.0}, LengthCase{339, 120.0},
                                           LengthCase{340, 120.0}, LengthCase{1000, 120.0},
                                           LengthCase{339, 75.0}, LengthCase{339, 172.0},
                                           LengthCase{339, 75.0, 0.9}, LengthCase{1000, 90.0, 0.9},
                                           LengthCase{339, 120.0, 0.9}, LengthCase{339, 64.0, 0.9},
                                           LengthCase{339, 64.0}),
                         [](const auto& c) {
                             return std::to_string(c.param.beats) + "beatsAt" +
                                    std::to_string(static_cast<int>(c.param.bpm)) +
                                    (c.param.offbeat >= 0.0 ? "WithEighths" : "");
                         });

// Hard's points between beats: only in sections slow enough, only where the half beat was
// measured, and a press there only where the music strikes; gaps still open on a beat.
TEST(ChartGenerator, HardPressesBetweenBeatsOnlyWhereTheMusicStrikesThere) {
    // 80 bpm, then 140 bpm from beat 160; the half beats after odd beats are silent.
    an::AnalysisResult song = Song(400, {{0, 80.0}, {160, 140.0}}, 0, 0, 0.0);
    for (std::size_t i = 0; i + 1 < song.beats.size(); i += 2)
        song.shape[i].offbeat = 1.6;
    const an::AnalysisResult grid = ChartGrid(song, ChartDifficulty::Hard);
    ASSERT_EQ(grid.beats.size(), song.beats.size() + 160);
    ASSERT_EQ(grid.sections.size(), 2u);
    EXPECT_EQ(grid.sections[0].beatsPerBar, 8);
    EXPECT_EQ(grid.sections[1].firstBeat, 320u);
    EXPECT_EQ(grid.sections[1].beatsPerBar, 4);
    for (std::size_t p = 0; p < 320; ++p) {
        EXPECT_EQ(grid.beats[p].isBeat, p % 2 == 0) << p;
        EXPECT_EQ(grid.shape[p].barPosition, static_cast<int>(p % 8)) << p;
    }
    EXPECT_DOUBLE_EQ(grid.beats[3].time, 0.5 * (song.beats[1].time + song.beats[2].time));
    const LevelTable table = GenerateChart(song, ChartDifficulty::Hard);
    int between = 0;
    for (const ChartEvent& e : EventsOf(table, grid.beats.size())) {
        const auto p = static_cast<std::size_t>(e.beat);
        if (grid.beats[p].isBeat) continue;
        ++between;
        EXPECT_FALSE(e.gap) << "a gap opens between beats at point " << p;
        EXPECT_EQ(p % 4, 1u) << "a press on a silent half beat at point " << p;
        EXPECT_LT(p, 320u);
    }
    EXPECT_GT(between, 20);
    const ChartFigures f = MeasureChart(table, song, ChartDifficulty::Hard);
    EXPECT_EQ(f.violations, 0);
    EXPECT_GE(f.perMinute, 70.0);
    // Easy and Normal, and an analysis without the half beats, keep one point per beat.
    EXPECT_EQ(ChartGrid(song, ChartDifficulty::Normal).beats.size(), song.beats.size());
    EXPECT_EQ(ChartGrid(song, ChartDifficulty::Easy).beats.size(), song.beats.size());
    EXPECT_EQ(ChartGrid(Song(400, {{0, 80.0}}), ChartDifficulty::Hard).beats.size(), 400u);
}

TEST(ChartGenerator, ObstaclesTakeTheStrongestBeats) {
    // Accents spread as in recorded music: mostly ordinary beats, some much stronger.
    an::AnalysisResult song = Song(600, {{0, 110.0}});
    unsigned state = 12345;
    double sum = 0.0;
    for (an::BeatShape& s : song.shape) {
        state = state * 1103515245u + 12345u;
        const double u = ((state >> 8) & 0xffff) / 65536.0;
        s.accent = -std::log(1.0 - 0.98 * u);
        sum += s.accent;
    }
    for (an::BeatShape& s : song.shape)
        s.accent *= static_cast<double>(song.shape.size()) / sum;
    // Hard takes most beats, so it can be only a little above 1.
    const double least[] = {1.5, 1.4, 1.05};
    for (ChartDifficulty d : kAll) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const ChartFigures f = MeasureChart(GenerateChart(song, d), song, d);
        EXPECT_GE(f.accentRatio, least[static_cast<int>(d)]);
        EXPECT_EQ(f.violations, 0);
    }
}

TEST(ChartGenerator, APhraseWithFewStrongBeatsLeavesItsShareToTheStrongerOnes) {
    // Phrases alike in loudness, alternately with one strong beat a bar and with three: the sparse
    // ones do not fill their share with weak beats while strong beats elsewhere stay free.
    an::AnalysisResult song = Song(320, {{0, 90.0}});
    for (std::size_t i = 0; i < song.shape.size(); ++i) {
        const bool rich = (i / 16) % 2 == 1;
        const int position = song.shape[i].barPosition;
        song.shape[i].accent = position == 0 || (rich && position != 3) ? 1.6 : 0.5;
    }
    for (ChartDifficulty d : {ChartDifficulty::Easy, ChartDifficulty::Normal}) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        int weakObstacles = 0;
        for (const ChartEvent& e : EventsOf(table, song.beats.size()))
            weakObstacles += !e.gap && song.shape[static_cast<std::size_t>(e.beat)].accent < 1.0;
        const ChartFigures f = MeasureChart(table, song, d);
        EXPECT_LE(weakObstacles, 2) << "accent ratio " << f.accentRatio;
        EXPECT_LE(f.longestEmptyBeats, RulesFor(d).longestEmptyBeats);
        EXPECT_EQ(f.violations, 0);
    }
}

TEST(ChartGenerator, GapsEndPhrasesAndTurnThePathWithoutTakingTheirStrongestBeat) {
    // A gap on a phrase's last beat lands on the next phrase's first beat, whose row it then is.
    // Where that beat is strong the gap opens a beat earlier and lands on the phrase's last beat,
    // and the first beat is left to an obstacle.
    struct Case {
        const char* name;
        double phraseStartAccent;  // negative: the song's own (1.8, the strongest)
        int endOffset;             // the gap's end point, from the next phrase's first beat
    } cases[] = {{"strong phrase starts", -1.0, -1}, {"weak phrase starts", 0.2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        an::AnalysisResult song = Song(200, {{0, 100.0}});
        if (c.phraseStartAccent >= 0)
            for (an::BeatShape& b : song.shape)
                if (b.phraseStart) b.accent = c.phraseStartAccent;
        const LevelTable table = GenerateChart(song, ChartDifficulty::Normal);
        int gaps = 0, startsPressed = 0;
        std::set<float> headings;
        for (const auto& [key, info] : table) {
            headings.insert(info.angle);
            if (info.bannerType != BT::Disconnect) continue;
            ++gaps;
            // Key k: the gap's end point is point k - 1.
            const auto phraseStart = static_cast<std::size_t>(key - 1 - c.endOffset);
            ASSERT_LT(phraseStart, song.shape.size());
            EXPECT_TRUE(song.shape[phraseStart].phraseStart) << "gap row " << key;
            auto start = table.find(static_cast<int32_t>(phraseStart) + 1);
            startsPressed += start != table.end() && start->second.bannerType == BT::BannerStatic;
        }
        EXPECT_GE(gaps, 8);  // one per phrase after the lead-in
        EXPECT_GE(headings.size(), 3u);
        if (c.endOffset < 0) {
            EXPECT_GE(startsPressed, gaps - 1);
        }
    }
}

// Passages with nothing to strike, over a quarter of the song: silence, a soft one, and a loud one
// without onsets (a held pad). None gets events, none counts as an empty stretch, play
// resumes after them, and the loud parts press more often so that the song keeps its rate.
struct QuietCase {
    const char* name;
    double energy;
    double accent;
};

class QuietPassages : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietPassages, GetNoEventsAndDoNotCountAsEmpty) {
    an::AnalysisResult song = Song(400, {{0, 120.0}});
    for (std::size_t i = 148; i < 248; ++i) {
        song.shape[i].energy = GetParam().energy;
        song.shape[i].accent = GetParam().accent;
    }
    for (ChartDifficulty d : kAll) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        int after = 0;
        for (const ChartEvent& e : EventsOf(table, song.beats.size())) {
            EXPECT_FALSE(e.beat >= 148 && e.beat < 248) << "event at quiet beat " << e.beat;
            after += e.beat >= 248;
        }
        EXPECT_GT(after, 20);
        const ChartFigures f = MeasureChart(table, song, d);
        EXPECT_LE(f.longestEmptyBeats, RulesFor(d).longestEmptyBeats);
        EXPECT_EQ(f.violations, 0);
        // The quiet third still counts in the song's minutes: the loud parts make up for it, up
        // to the difficulty's least rate over the whole song (on Easy, every other beat here).
        EXPECT_GE(f.perMinute, RulesFor(d).leastPerMinute);
        EXPECT_GE(f.perMinute, Band(d).first);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuietPassages,
                         ::testing::Values(QuietCase{"Silence", 0.0, 0.0}, QuietCase{"Soft", 0.1, 1.0},
                                           QuietCase{"HeldPad", 1.0, 0.05}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ChartGenerator, StrongBeatsComeFirstAndLongStretchesAreFilledAfter) {
    // One strong beat every eight, the rest equally weak: every strong beat past the lead-in gets
    // an obstacle (a gap or the spacing may take a couple), and weak ones fill the density and the
    // stretches between, which never grow past the difficulty's longest empty stretch.
    an::AnalysisResult song = Song(480, {{0, 100.0}});
    for (std::size_t i = 0; i < song.shape.size(); ++i)
        song.shape[i].accent = i % 8 == 5 ? 3.0 : 0.6;
    for (ChartDifficulty d : {ChartDifficulty::Easy, ChartDifficulty::Normal}) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        std::set<int32_t> pressed;
        for (const ChartEvent& e : EventsOf(table, song.beats.size()))
            pressed.insert(e.beat);
        int missed = 0;
        for (int32_t i = 16; i + 1 < static_cast<int32_t>(song.beats.size()); ++i) {
            if (i % 8 == 5 && !pressed.count(i)) ++missed;
        }
        EXPECT_LE(missed, 2);
        const ChartFigures f = MeasureChart(table, song, d);
        EXPECT_LE(f.longestEmptyBeats, RulesFor(d).longestEmptyBeats);
        EXPECT_EQ(f.violations, 0);
    }
}

// Density follows the music: of two halves alike but for their loudness, or for how hard their
// beats are struck, the stronger one gets more events.
struct IntensityCase {
    const char* name;
    double strongEnergy, weakEnergy;
    double strongAccent, weakAccent;  // scales of the song's accent pattern
};

class DensityFollowsTheMusic : public ::testing::TestWithParam<IntensityCase> {};

TEST_P(DensityFollowsTheMusic, TheStrongerHalfGetsMoreEvents) {
    const IntensityCase& c = GetParam();
    an::AnalysisResult song = Song(512, {{0, 100.0}});
    for (std::size_t i = 0; i < song.shape.size(); ++i) {
        const bool strong = (i / 64) % 2 == 0;  // alternating stretches of four phrases
        song.shape[i].energy = strong ? c.strongEnergy : c.weakEnergy;
        song.shape[i].accent *= strong ? c.strongAccent : c.weakAccent;
    }
    // Normal: Easy's spacing and rests, and Hard's press on nearly every beat at this tempo,
    // leave too little room for a difference.
    int strong = 0;
    int weak = 0;
    for (const ChartEvent& e : EventsOf(GenerateChart(song, ChartDifficulty::Normal), song.beats.size()))
        ((e.beat / 64) % 2 == 0 ? strong : weak) += 1;
    EXPECT_GE(strong, weak * 1.1) << strong << " against " << weak;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DensityFollowsTheMusic,
                         ::testing::Values(IntensityCase{"Loudness", 1.0, 0.5, 1.0, 1.0},
                                           IntensityCase{"Accents", 1.0, 1.0, 1.4, 0.6}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(ChartGenerator, StretchesWithoutStrongBeatsStillGetEvents) {
    // Soft throughout (the density is low), long phrases whose beats grow weaker towards the
    // end: the strongest slots alone would leave the second half of every phrase empty.
    an::AnalysisResult song = Song(400, {{0, 120.0}});
    for (std::size_t i = 0; i < song.shape.size(); ++i) {
        song.shape[i].energy = 0.5;
        song.shape[i].phraseStart = i % 32 == 0;
        song.shape[i].accent = 2.0 - 0.04 * static_cast<double>(i % 32);
    }
    for (ChartDifficulty d : kAll) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        const ChartFigures f = MeasureChart(table, song, d);
        EXPECT_LE(f.longestEmptyBeats, RulesFor(d).longestEmptyBeats);
        EXPECT_EQ(f.violations, 0);
    }
}

TEST(ChartGenerator, ATempoChangeKeepsTheSpacingAndTakesEveryOtherBeatWhenFast) {
    // 90 bpm, then 170 bpm from beat 160: too fast for a Normal press on every beat.
    const an::AnalysisResult song = Song(480, {{0, 90.0}, {160, 170.0}});
    for (ChartDifficulty d : kAll) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const LevelTable table = GenerateChart(song, d);
        const ChartFigures f = MeasureChart(table, song, d);
        EXPECT_EQ(f.violations, 0);
        EXPECT_LE(f.longestEmptyBeats, d == ChartDifficulty::Easy ? 16 : 8);
        bool fastOnOddBeat = false;
        for (const ChartEvent& e : EventsOf(table, song.beats.size()))
            fastOnOddBeat = fastOnOddBeat || (e.beat >= 160 && (e.beat - 160) % 2 == 1);
        EXPECT_EQ(fastOnOddBeat, d == ChartDifficulty::Hard);
    }
}

TEST(ChartGenerator, RunsOfObstaclesAreCappedWithARestAfterALongOne) {
    // Every beat equally strong, slow enough for a press on each: only the run cap holds Hard back.
    an::AnalysisResult song = Song(300, {{0, 80.0}});
    for (an::BeatShape& s : song.shape)
        s.accent = 1.0;
    for (ChartDifficulty d : kAll) {
        SCOPED_TRACE(std::string(DifficultyName(d)));
        const std::vector<ChartEvent> events = EventsOf(GenerateChart(song, d), song.beats.size());
        int run = 1;
        for (std::size_t i = 1; i < events.size(); ++i) {
            if (events[i].beat == events[i - 1].beat + 1) {
                ++run;
                EXPECT_LE(run, RulesFor(d).longestRun) << "at beat " << events[i].beat;
            } else {
                // A run of the longest length is followed by at least the rest.
                if (run == RulesFor(d).longestRun) {
                    EXPECT_GE(events[i].beat - events[i - 1].beat, RulesFor(d).restBeats + 1);
                }
                run = 1;
            }
        }
    }
}

TEST(ChartGenerator, AnAnalysisWithOnlyTheGameKeysStillGetsAChart) {
    std::string text = R"({"tempo": 120, "beats": [)";
    for (int i = 0; i < 240; ++i)
        text += (i ? "," : "") + std::string("{\"time\": ") + std::to_string(0.5 + 0.5 * i) +
                ", \"is_beat\": true}";
    text += R"(], "audio_duration": 121})";
    for (ChartDifficulty d : kAll) {
        const SongLevel level = LevelForSong(text, d, false);
        ASSERT_TRUE(level.table) << level.error;
        std::string error;
        const auto analysis = an::FromJson(text, error);
        ASSERT_TRUE(analysis) << error;
        const ChartFigures f = MeasureChart(*level.table, *analysis, d);
        EXPECT_EQ(f.violations, 0);
        EXPECT_GE(f.perMinute, Band(d).first);
        EXPECT_LE(f.perMinute, Band(d).second);
    }
    EXPECT_FALSE(LevelForSong("{\"beats\": []}", ChartDifficulty::Easy, false).table);
    EXPECT_FALSE(LevelForSong("{\"beats\": []}", ChartDifficulty::Easy, false).error.empty());
}

TEST(ChartGenerator, TheBuiltInSongKeepsItsOwnTableAsNormal) {
    std::FILE* f = std::fopen(TAMSINE_ASSETS_DIR "/Resources/Music/Song.json", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, got);
    std::fclose(f);
    EXPECT_FALSE(LevelForSong(text, ChartDifficulty::Normal, true).table);  // the built-in table
    std::string error;
    const auto analysis = an::FromJson(text, error);
    ASSERT_TRUE(analysis) << error;
    for (ChartDifficulty d : {ChartDifficulty::Easy, ChartDifficulty::Hard}) {
        const SongLevel level = LevelForSong(text, d, true);
        ASSERT_TRUE(level.table);
        const ChartFigures figures = MeasureChart(*level.table, *analysis, d);
        EXPECT_EQ(figures.violations, 0);
        EXPECT_GE(figures.perMinute, Band(d).first);
        EXPECT_LE(figures.perMinute, Band(d).second);
        // Past the hand-made table's last row (339), the generated level goes on.
        EXPECT_GT(level.table->rbegin()->first, 339);
    }
}

TEST(ChartFigures, TheLineNamesEveryFigure) {
    ChartFigures f;
    f.events = 312;
    f.perMinute = 58.14;
    f.minSpacing = 0.419;
    f.longestEmptyBeats = 6;
    f.accentRatio = 1.523;
    EXPECT_EQ(FiguresLine(f, ChartDifficulty::Normal),
              "chart: difficulty=normal events=312 per_min=58.1 min_spacing=0.42s longest_empty_beats=6 "
              "accent_ratio=1.52 violations=0");
}

}  // namespace
}  // namespace game
