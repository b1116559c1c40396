/*
 * Checks the JSON text that ToJson writes and how FromJson reads it back. The first tests parse
 * the written text with nlohmann::json instead of FromJson, so the format itself is pinned; a
 * round trip then compares the fields on both sides. A table of hand-written texts covers partial
 * and malformed input, where AnalyserVersionOf must agree with the full read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Engine/analysis/AnalysisJson.h"

namespace engine::analysis {
namespace {

TEST(AnalysisJson, WritesTheGameFormatInItsKeyOrder) {
    // The inputs carry more digits than the text keeps: tempo rounds to two decimals (119.98765 to
    // 119.99), the duration to four (44.2441724 to 44.2442).
    AnalysisResult r;
    r.tempo = 119.98765;
    r.beats = {{0.5, true}, {1.00004, true}, {1.49996, false}};
    r.audioDuration = 44.2441724;
    const std::string text = ToJson(r);

    const auto doc = nlohmann::json::parse(text);
    EXPECT_DOUBLE_EQ(doc["tempo"].get<double>(), 119.99);
    EXPECT_DOUBLE_EQ(doc["audio_duration"].get<double>(), 44.2442);
    ASSERT_EQ(doc["beats"].size(), 3u);
    EXPECT_DOUBLE_EQ(doc["beats"][0]["time"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(doc["beats"][1]["time"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(doc["beats"][2]["time"].get<double>(), 1.5);
    EXPECT_TRUE(doc["beats"][0]["is_beat"].get<bool>());
    EXPECT_FALSE(doc["beats"][2]["is_beat"].get<bool>());

    // Key order has to be checked in the raw text, because nlohmann::json keeps object keys sorted
    // and would report audio_duration first whatever was written.
    const auto tempo = text.find("\"tempo\"");
    const auto beats = text.find("\"beats\"");
    const auto duration = text.find("\"audio_duration\"");
    EXPECT_LT(tempo, beats);
    EXPECT_LT(beats, duration);
    // Decimal text, not binary noise such as 1.0000000000000002.
    EXPECT_NE(text.find("{\"time\": 1.0, \"is_beat\": true}"), std::string::npos) << text;
}

// The writer must give an empty array here, not null or a missing key, although FromJson refuses a
// text without beats.
TEST(AnalysisJson, AnEmptyResultIsStillValidJson) {
    const auto doc = nlohmann::json::parse(ToJson(AnalysisResult{}));
    EXPECT_TRUE(doc["beats"].is_array());
    EXPECT_TRUE(doc["beats"].empty());
    EXPECT_EQ(doc["tempo"].get<double>(), 0.0);
}

// Six beats with a change at beat 3: a new phrase, a new section and a drop from 1.0 to 0.125. The
// last row holds -1.0 where the others hold 0.375 * i, so a negative value has to survive the trip
// too.
AnalysisResult Shaped() {
    AnalysisResult r;
    r.tempo = 120.0;
    r.audioDuration = 3.0;
    r.pulseClarity = 0.42;
    for (int i = 0; i < 6; ++i) {
        r.beats.push_back({0.5 * i, true});
        r.shape.push_back({0.25 * i, i < 3 ? 1.0 : 0.125, i % 3, i == 0 || i == 3, i < 5 ? 0.375 * i : -1.0});
    }
    r.sections = {{0, 120.0, 3}, {3, 119.5, 3}};
    return r;
}

TEST(AnalysisJson, TheStructureKeysComeBackAsWritten) {
    const AnalysisResult r = Shaped();
    std::string error;
    const auto back = FromJson(ToJson(r), error);
    ASSERT_TRUE(back) << error;
    // Shaped() sets no version, yet the text must carry the current one.
    EXPECT_EQ(back->analyserVersion, kAnalyserVersion);
    EXPECT_DOUBLE_EQ(back->pulseClarity, 0.42);
    ASSERT_EQ(back->shape.size(), r.shape.size());
    for (std::size_t i = 0; i < r.shape.size(); ++i) {
        EXPECT_DOUBLE_EQ(back->shape[i].accent, r.shape[i].accent) << i;
        EXPECT_DOUBLE_EQ(back->shape[i].energy, r.shape[i].energy) << i;
        EXPECT_EQ(back->shape[i].barPosition, r.shape[i].barPosition) << i;
        EXPECT_EQ(back->shape[i].phraseStart, r.shape[i].phraseStart) << i;
        EXPECT_DOUBLE_EQ(back->shape[i].offbeat, r.shape[i].offbeat) << i;
    }
    ASSERT_EQ(back->sections.size(), 2u);
    EXPECT_EQ(back->sections[1].firstBeat, 3u);
    EXPECT_DOUBLE_EQ(back->sections[1].bpm, 119.5);
    EXPECT_EQ(back->sections[1].beatsPerBar, 3);
    EXPECT_EQ(AnalyserVersionOf(ToJson(r)), kAnalyserVersion);
}

struct ReadCase {
    const char* name;
    const char* text;
    bool ok;
    // Not looked at when ok is false, and neither is version, since the test returns once the
    // error text is checked.
    bool shaped;
    int version;
};

class AnalysisJsonReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AnalysisJsonReads, TakesWhatFitsAndLeavesTheRest) {
    std::string error;
    const auto r = FromJson(GetParam().text, error);
    ASSERT_EQ(r.has_value(), GetParam().ok) << error;
    if (!r) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(!r->shape.empty(), GetParam().shaped);
    EXPECT_EQ(r->analyserVersion, GetParam().version);
    EXPECT_EQ(AnalyserVersionOf(GetParam().text), GetParam().version);
}

// Wrong types in is_beat and audio_duration are tolerated, but a beat without a time fails the
// whole read. One accent for two beats drops the shape while the beats and version 2 stay. A
// phrase start of 9, past the last beat, does not cost the shape.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnalysisJsonReads,
    ::testing::Values(
        ReadCase{"OnlyTheGameKeys",
                 R"({"tempo": 100, "beats": [{"time": 1, "is_beat": true}], "audio_duration": 2})", true,
                 false, 0},
        ReadCase{"LooseUnreadKeys",
                 R"({"tempo": 100, "beats": [{"time": 1, "is_beat": 7}], "audio_duration": "x"})", true,
                 false, 0},
        ReadCase{"ShortAccentList",
                 R"({"beats": [{"time": 1}, {"time": 2}], "analyser_version": 2, "accents": [1],
                     "energy": [1, 1], "bar_positions": [0, 1]})",
                 true, false, 2},
        ReadCase{"WholeStructure",
                 R"({"beats": [{"time": 1}, {"time": 2}], "analyser_version": 2, "accents": [1, 0.5],
                     "energy": [1, 1], "bar_positions": [0, 1], "phrase_starts": [0, 9]})",
                 true, true, 2},
        ReadCase{"NoBeats", R"({"tempo": 100, "beats": []})", false, false, 0},
        ReadCase{"BeatWithoutTime", R"({"beats": [{"is_beat": true}]})", false, false, 0},
        ReadCase{"NotJson", "{beats", false, false, 0}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace engine::analysis
