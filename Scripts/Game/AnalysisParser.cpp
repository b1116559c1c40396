#include "Game/AnalysisParser.h"

#include <cctype>
#include <cmath>
#include <string>

#include "Engine/core/Format.h"

#include "Engine/persist/JsonValue.h"

namespace game {

namespace {

AnalysisParse Fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

// "audio_duration": NaN (or Infinity) is what some analysers write for an unknown length. It is
// not JSON, but the game never reads that key: the bare word is read as null instead of refusing
// the whole file. Nothing else is rewritten.
std::string MendDurationLiteral(std::string_view text) {
    std::string out(text);
    const std::string key = "\"audio_duration\"";
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + key.size())) {
        std::size_t i = at + key.size();
        while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i])))
            ++i;
        if (i >= out.size() || out[i] != ':') continue;
        ++i;
        while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i])))
            ++i;
        for (std::string_view word : {"-Infinity", "Infinity", "-NaN", "NaN", "nan", "-nan", "inf", "-inf"}) {
            if (out.compare(i, word.size(), word) == 0) {
                out.replace(i, word.size(), "null");
                break;
            }
        }
    }
    return out;
}

// Keys the game reads into the record but never uses ("is_beat", "audio_duration") do not make a
// file unplayable: a value of the wrong type is dropped and the field keeps its default.
void DropUnusableUnreadKeys(Json& root) {
    auto duration = root.find("audio_duration");
    if (duration != root.end() &&
        (!duration->is_number() || !std::isfinite(static_cast<float>(duration->get<double>()))))
        root.erase(duration);
    auto beats = root.find("beats");
    if (beats == root.end() || !beats->is_array()) return;
    for (Json& b : *beats) {
        if (!b.is_object()) continue;
        auto flag = b.find("is_beat");
        if (flag != b.end() && !flag->is_boolean()) b.erase(flag);
    }
}

}  // namespace

AnalysisParse ParseMusicAnalysis(std::string_view text) {
    Json root;
    std::string error;
    if (!ParseJson(text, root, error)) {
        std::string ignored;
        if (!ParseJson(MendDurationLiteral(text), root, ignored))
            return Fail("malformed JSON (" + error + ")");
    }
    if (!root.is_object()) return Fail("the analysis is not a JSON object");
    DropUnusableUnreadKeys(root);

    // The serializer leaves a missing key at its default; the beat list and each beat's time
    // are what the path is built from, so their absence is an error here.
    auto beats = root.find("beats");
    if (beats == root.end()) return Fail("\"beats\" is missing");
    if (!beats->is_array()) return Fail("\"beats\" is not an array");
    if (beats->empty()) return Fail("\"beats\" holds no beats");
    for (std::size_t i = 0; i < beats->size(); ++i) {
        const Json& b = (*beats)[i];
        const std::string where = "beats[" + std::to_string(i) + "]";
        if (!b.is_object()) return Fail(where + " is not an object");
        auto t = b.find("time");
        if (t == b.end() || !t->is_number()) return Fail(where + " has no numeric \"time\"");
    }

    MusicAnalysisResult result;
    if (!ReadJsonValue(TypeOf<MusicAnalysisResult>(), &result, root, JsonReadOptions{}, error))
        return Fail(error);
    // A time that is finite as written may still overflow the record's 32-bit float.
    for (std::size_t i = 0; i < result.beats.size(); ++i)
        if (!std::isfinite(result.beats[i].time))
            return Fail("beats[" + std::to_string(i) + "] has a \"time\" that is not a finite number");
    if (!std::isfinite(result.tempo)) return Fail("\"tempo\" is not a finite number");
    return {std::move(result), {}};
}

std::string CheckAnalysisSanity(const MusicAnalysisResult& result) {
    for (std::size_t i = 1; i < result.beats.size(); ++i)
        if (!(result.beats[i].time > result.beats[i - 1].time))
            return "beats out of order at index " + std::to_string(i);
    constexpr float kSlowest = 20, kFastest = 400;
    if (!(result.tempo >= kSlowest && result.tempo <= kFastest))
        return "a tempo of " + engine::FormatFloat(result.tempo) + " bpm is outside 20-400 bpm";
    return {};
}

size_t DropBeatsAfterSongEnd(MusicAnalysisResult& result, double songSeconds) {
    const double last = songSeconds + 1.0;
    const size_t before = result.beats.size();
    std::erase_if(result.beats, [last](const BeatData& b) { return static_cast<double>(b.time) > last; });
    return before - result.beats.size();
}

AnalysisParse ParsePlayableAnalysis(std::string_view text) {
    AnalysisParse parse = ParseMusicAnalysis(text);
    if (!parse.result) return parse;
    if (std::string why = CheckAnalysisSanity(*parse.result); !why.empty()) return Fail(std::move(why));
    return parse;
}

}  // namespace game
