/*
 * Checks how JSON text turns into a music analysis. The tests hand text to ParseMusicAnalysis and
 * look at either the result or the error it returns. A fault in the beats, their times or the
 * tempo rejects the whole text with a reason, while a fault in is_beat or audio_duration only
 * leaves that field at its default. Two parameterised suites hold these two sides as tables, and
 * one test parses the song analysis shipped with the assets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/AnalysisParser.h"

namespace game {
namespace {

TEST(AnalysisParser, ReadsFieldsAndKeepsFileOrder) {
    auto p = ParseMusicAnalysis(R"({"tempo": 128.5, "beats": [
        {"time": 2.0, "is_beat": true}, {"time": 1.25, "is_beat": false}, {"time": 1.25}, {"time": 3}],
        "audio_duration": 10.5})");
    // ASSERT ends the test here, since the lines below dereference the result; on failure the
    // parser's own reason is printed.
    ASSERT_TRUE(p.result) << p.error;
    EXPECT_TRUE(p.error.empty());
    const auto& r = *p.result;
    // Exact comparison works because 128.5, 10.5 and 1.25 have exact binary forms.
    EXPECT_EQ(r.tempo, 128.5f);
    EXPECT_EQ(r.audio_duration, 10.5f);
    ASSERT_EQ(r.beats.size(), 4u);
    // Not sorted, not de-duplicated: the file's order stands.
    EXPECT_EQ(r.beats[0].time, 2.0f);
    EXPECT_EQ(r.beats[1].time, 1.25f);
    EXPECT_EQ(r.beats[2].time, 1.25f);
    EXPECT_EQ(r.beats[3].time, 3.0f);
    EXPECT_TRUE(r.beats[0].is_beat);
    EXPECT_FALSE(r.beats[1].is_beat);
    // This beat has no is_beat key, so the field must default to false.
    EXPECT_FALSE(r.beats[2].is_beat);
}

// Faults only in keys the game never uses leave the file playable, with those fields at their defaults.
class AnalysisParserPlays : public ::testing::TestWithParam<const char*> {};

// One body serves all rows, so each text needs tempo 100, two beats with the second at 1.5, and a
// duration that is absent, unusable or 0.
TEST_P(AnalysisParserPlays, AFileWhoseOnlyFaultsAreInUnreadKeys) {
    auto p = ParseMusicAnalysis(GetParam());
    ASSERT_TRUE(p.result) << p.error;
    EXPECT_EQ(p.result->tempo, 100.0f);
    ASSERT_EQ(p.result->beats.size(), 2u);
    EXPECT_EQ(p.result->beats[1].time, 1.5f);
    EXPECT_EQ(p.result->audio_duration, 0.0f);
}

// NaN and -Infinity are not JSON literals and pass only as the value of audio_duration. 1e39 is
// valid JSON but exceeds the largest float, about 3.4e38, so the duration falls back to 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnalysisParserPlays,
    ::testing::Values(
        R"({"tempo": 100, "beats": [{"time": 1, "is_beat": 3}, {"time": 1.5, "is_beat": "yes"}]})",
        R"({"tempo": 100, "beats": [{"time": 1, "is_beat": null}, {"time": 1.5}], "audio_duration": null})",
        R"({"tempo": 100, "beats": [{"time": 1}, {"time": 1.5}], "audio_duration": NaN})",
        R"({"tempo": 100, "beats": [{"time": 1}, {"time": 1.5}], "audio_duration" :  -Infinity})",
        R"({"tempo": 100, "beats": [{"time": 1}, {"time": 1.5}], "audio_duration": "3:20"})",
        R"({"tempo": 100, "beats": [{"time": 1}, {"time": 1.5}], "audio_duration": 1e39})",
        R"({"tempo": 100, "beats": [{"time": 1}, {"time": 1.5}], "audio_duration": 0, "accents": [1, 2]})"));

TEST(AnalysisParser, ReadsTheShippedSongAnalysis) {
    FILE* f = std::fopen(TAMSINE_ASSETS_DIR "/Resources/Music/Song.json", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    // Closed before the first assertion on the parse, so a failing ASSERT cannot leave the file
    // open.
    std::fclose(f);
    auto p = ParseMusicAnalysis(text);
    ASSERT_TRUE(p.result) << p.error;
    // Only lower bounds are checked, so the song's data may change as long as it keeps more than
    // 300 beats.
    EXPECT_GT(p.result->beats.size(), 300u);
    EXPECT_GT(p.result->tempo, 0.0f);
}

// The name becomes the test's suffix through the lambda at the end of the suite, so it must be
// unique and made of characters GoogleTest accepts in names.
struct BadCase {
    const char* name;
    const char* text;
    const char* says;  // part of the reason
};

class AnalysisParserRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnalysisParserRejects, WithAReason) {
    auto p = ParseMusicAnalysis(GetParam().text);
    EXPECT_FALSE(p.result);
    EXPECT_NE(p.error.find(GetParam().says), std::string::npos) << p.error;
}

// The reason shows which stage refuses: 1e999 overflows even a double and counts as malformed
// JSON, while 1e39 parses and is refused at its beat. Beat indexes in reasons start at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisParserRejects,
    ::testing::Values(
        BadCase{"Truncated", R"({"tempo": 120, "beats": [{"time": 1.0})", "malformed JSON"},
        BadCase{"Empty", "", "malformed JSON"},
        BadCase{"TrailingGarbage", R"({"beats": [{"time": 1}]} x)", "malformed JSON"},
        BadCase{"NaNLiteral", R"({"beats": [{"time": NaN}]})", "malformed JSON"},
        BadCase{"OverflowingNumber", R"({"beats": [{"time": 1e999}]})", "malformed JSON"},
        BadCase{"NotAnObject", R"([{"time": 1}])", "not a JSON object"},
        BadCase{"NoBeats", R"({"tempo": 120})", "\"beats\" is missing"},
        BadCase{"BeatsNotArray", R"({"tempo": 120, "beats": {"time": 1}})", "\"beats\" is not an array"},
        BadCase{"BeatsEmpty", R"({"tempo": 120, "beats": []})", "holds no beats"},
        BadCase{"BeatNotObject", R"({"beats": [{"time": 1}, 2]})", "beats[1] is not an object"},
        BadCase{"TimeMissing", R"({"beats": [{"time": 1}, {"is_beat": true}]})",
                "beats[1] has no numeric \"time\""},
        BadCase{"TimeString", R"({"beats": [{"time": "1.5"}]})", "beats[0] has no numeric \"time\""},
        BadCase{"TimeNull", R"({"beats": [{"time": null}]})", "beats[0] has no numeric \"time\""},
        // Finite as a double, infinite as the record's 32-bit float.
        BadCase{"TimeBeyondFloat", R"({"beats": [{"time": 1}, {"time": 1e39}]})", "beats[1].time"},
        BadCase{"TempoString", R"({"tempo": "fast", "beats": [{"time": 1}]})", "'tempo'"},
        // The mended literal is only the duration's: a NaN anywhere else is still not JSON.
        BadCase{"NaNTempo", R"({"tempo": NaN, "beats": [{"time": 1}], "audio_duration": NaN})",
                "malformed JSON"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace game
