#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Engine/analysis/AnalysisJson.h"

namespace engine::analysis {
namespace {

TEST(AnalysisJson, WritesTheGameFormatInItsKeyOrder) {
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

    const auto tempo = text.find("\"tempo\"");
    const auto beats = text.find("\"beats\"");
    const auto duration = text.find("\"audio_duration\"");
    EXPECT_LT(tempo, beats);
    EXPECT_LT(beats, duration);
    // Decimal text, not binary noise such as 1.0000000000000002.
    EXPECT_NE(text.find("{\"time\": 1.0, \"is_beat\": true}"), std::string::npos) << text;
}

TEST(AnalysisJson, AnEmptyResultIsStillValidJson) {
    const auto doc = nlohmann::json::parse(ToJson(AnalysisResult{}));
    EXPECT_TRUE(doc["beats"].is_array());
    EXPECT_TRUE(doc["beats"].empty());
    EXPECT_EQ(doc["tempo"].get<double>(), 0.0);
}

}  // namespace
}  // namespace engine::analysis
