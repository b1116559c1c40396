/*
 * Turns a finished analysis into JSON text and reads such text back. Writing builds the string by
 * hand with rounded numbers, so what is read back matches the original only to those decimals.
 * Reading goes through nlohmann::json in two stages: the beats come first and must be valid, then
 * the musical structure is fitted to the beat count and dropped where it does not fit. Parse
 * errors come back as return values, since parsing runs with exceptions turned off.
 */
#include "Engine/analysis/AnalysisJson.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine::analysis {

namespace {

// Fixed decimals with trailing zeros dropped ("0.5", "120.25"): short, exact to what was measured,
// and free of binary noise such as 0.49810000000000004.
std::string Number(double v, int decimals) {
    // JSON has no spelling for NaN or infinity, and printing one would make the whole text
    // unparsable.
    if (!std::isfinite(v)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // The zeros go only when there is a decimal point, which also stops the loop: "120.00" shrinks
    // to "120." and gets one zero back as "120.0", while a whole "100" would otherwise become "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.push_back('0');
    }
    // A tiny negative rounds to negative zero: -0.00001 at four decimals prints "-0.0000" and is
    // trimmed to "-0.0".
    if (s == "-0.0") s = "0.0";
    return s;
}

}  // namespace

std::string ToJson(const AnalysisResult& result) {
    // Written by hand so that a long song stays one readable line per beat, keys in the game's order.
    std::string text = "{\n  \"tempo\": ";
    text += Number(result.tempo, 2);
    text += ",\n  \"beats\": [";
    for (std::size_t i = 0; i < result.beats.size(); ++i) {
        text += i == 0 ? "\n    {\"time\": " : ",\n    {\"time\": ";
        text += Number(result.beats[i].time, 4);
        text += result.beats[i].isBeat ? ", \"is_beat\": true}" : ", \"is_beat\": false}";
    }
    // With no beats the bracket closes on the same line, giving "[]"; FromJson refuses such a
    // text.
    text += result.beats.empty() ? "],\n" : "\n  ],\n";
    text += "  \"audio_duration\": ";
    text += Number(result.audioDuration, 4);
    text += ",\n  \"analyser_version\": " + std::to_string(result.analyserVersion);
    text += ",\n  \"pulse_clarity\": " + Number(result.pulseClarity, 3);
    // The per-beat lists carry no times and are matched to beats by index alone, so a shape of
    // another length is left out entirely.
    if (result.shape.size() == result.beats.size() && !result.shape.empty()) {
        // Parallel to "beats", sixteen to a line.
        auto list = [&](const char* key, auto value) {
            text += ",\n  \"";
            text += key;
            text += "\": [";
            for (std::size_t i = 0; i < result.shape.size(); ++i) {
                // The separator comes before each value but the first, and entry 16, 32 and so on
                // starts a new line.
                if (i > 0) text += i % 16 == 0 ? ",\n    " : ", ";
                text += value(result.shape[i]);
            }
            text += "]";
        };
        list("accents", [](const BeatShape& s) { return Number(s.accent, 3); });
        // Only the sign of a negative offbeat matters: it is written as -1, and ReadStructure
        // turns any negative back into -1.0.
        list("offbeat_accents",
             [](const BeatShape& s) { return s.offbeat < 0.0 ? std::string("-1") : Number(s.offbeat, 3); });
        list("energy", [](const BeatShape& s) { return Number(s.energy, 3); });
        list("bar_positions", [](const BeatShape& s) { return std::to_string(s.barPosition); });
        // Stored as indices of the beats where a phrase starts, so starts at beats 0 and 32 give
        // [0, 32].
        text += ",\n  \"phrase_starts\": [";
        bool first = true;
        for (std::size_t i = 0; i < result.shape.size(); ++i) {
            if (!result.shape[i].phraseStart) continue;
            if (!first) text += ", ";
            first = false;
            text += std::to_string(i);
        }
        text += "]";
    }
    text += ",\n  \"sections\": [";
    for (std::size_t i = 0; i < result.sections.size(); ++i) {
        const Section& s = result.sections[i];
        text += i == 0 ? "\n    " : ",\n    ";
        text += "{\"first_beat\": " + std::to_string(s.firstBeat) + ", \"bpm\": " + Number(s.bpm, 2) +
                ", \"beats_per_bar\": " + std::to_string(s.beatsPerBar) + "}";
    }
    text += result.sections.empty() ? "]" : "\n  ]";
    text += "\n}\n";
    return text;
}

namespace {

using Doc = nlohmann::json;

// A number member as a double, or nothing when it is absent or not a finite number.
std::optional<double> NumberAt(const Doc& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// A list of numbers exactly `count` long, or nothing.
std::optional<std::vector<double>> NumbersAt(const Doc& object, const char* key, std::size_t count) {
    // One bad element rejects the whole list, because skipping it would shift every later value
    // onto the wrong beat.
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != count) return std::nullopt;
    std::vector<double> out;
    out.reserve(count);
    for (const Doc& v : *it) {
        if (!v.is_number() || !std::isfinite(v.get<double>())) return std::nullopt;
        out.push_back(v.get<double>());
    }
    return out;
}

// Needs r.beats filled already, as its size is the length each list must have and the bound for
// each index. Nothing here fails the read: what does not fit is left out.
void ReadStructure(const Doc& root, AnalysisResult& r) {
    const std::size_t n = r.beats.size();
    const auto accents = NumbersAt(root, "accents", n);
    const auto energy = NumbersAt(root, "energy", n);
    const auto bars = NumbersAt(root, "bar_positions", n);
    // These three stand or fall together, while offbeats and phrase starts are optional extras on
    // top. Sections are read even when the shape is rejected.
    if (accents && energy && bars) {
        r.shape.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            r.shape[i].accent = std::max(0.0, (*accents)[i]);
            r.shape[i].energy = std::clamp((*energy)[i], 0.0, 1.0);
            // Clamped before the cast, which cuts fractions: 3.7 becomes 3 and 20 becomes 15, the
            // last position in the longest bar accepted below, 16 beats.
            r.shape[i].barPosition = static_cast<int>(std::clamp((*bars)[i], 0.0, 15.0));
        }
        if (const auto offbeats = NumbersAt(root, "offbeat_accents", n)) {
            for (std::size_t i = 0; i < n; ++i)
                r.shape[i].offbeat = (*offbeats)[i] < 0.0 ? -1.0 : (*offbeats)[i];
        }
        auto phrases = root.find("phrase_starts");
        if (phrases != root.end() && phrases->is_array()) {
            for (const Doc& v : *phrases) {
                // The parser stores only non-negative whole numbers as unsigned, so -1, 2.5 and an
                // index past the last beat are all skipped.
                if (v.is_number_unsigned() && v.get<std::uint64_t>() < n)
                    r.shape[static_cast<std::size_t>(v.get<std::uint64_t>())].phraseStart = true;
            }
        }
    }
    auto sections = root.find("sections");
    if (sections == root.end() || !sections->is_array()) return;
    for (const Doc& s : *sections) {
        if (!s.is_object()) continue;
        auto first = s.find("first_beat");
        if (first == s.end() || !first->is_number_unsigned() || first->get<std::uint64_t>() >= n) continue;
        Section section;
        section.firstBeat = static_cast<std::size_t>(first->get<std::uint64_t>());
        section.bpm = NumberAt(s, "bpm").value_or(0.0);
        section.beatsPerBar =
            static_cast<int>(std::clamp(NumberAt(s, "beats_per_bar").value_or(4.0), 1.0, 16.0));
        // Keeps the starts strictly rising: 0, 32, 32, 16, 64 becomes 0, 32, 64.
        if (!r.sections.empty() && section.firstBeat <= r.sections.back().firstBeat) continue;
        r.sections.push_back(section);
    }
    // Sections must cover the song from its first beat; if the first one kept starts later, the
    // beats before it would belong to none, so all are dropped.
    if (!r.sections.empty() && r.sections.front().firstBeat != 0) r.sections.clear();
}

}  // namespace

std::optional<AnalysisResult> FromJson(std::string_view text, std::string& error) {
    // The last argument turns exceptions off: bad text yields a discarded value, tested next.
    const Doc root = Doc::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the analysis is not a JSON object";
        return std::nullopt;
    }
    auto beats = root.find("beats");
    if (beats == root.end() || !beats->is_array() || beats->empty()) {
        error = "the analysis holds no beat list";
        return std::nullopt;
    }
    AnalysisResult r;
    // Set explicitly so that a text without a version reads as 0, whatever a fresh result holds.
    r.analyserVersion = 0;
    for (const Doc& b : *beats) {
        const std::optional<double> t = b.is_object() ? NumberAt(b, "time") : std::nullopt;
        if (!t) {
            error = "a beat has no numeric \"time\"";
            return std::nullopt;
        }
        auto flag = b.find("is_beat");
        // A beat counts as one unless the flag is a real false; a missing or non-boolean flag
        // means true.
        r.beats.push_back(Beat{*t, flag == b.end() || !flag->is_boolean() || flag->get<bool>()});
    }
    r.tempo = NumberAt(root, "tempo").value_or(0.0);
    r.audioDuration = NumberAt(root, "audio_duration").value_or(0.0);
    r.pulseClarity = NumberAt(root, "pulse_clarity").value_or(0.0);
    if (auto v = NumberAt(root, "analyser_version")) r.analyserVersion = static_cast<int>(*v);
    ReadStructure(root, r);
    return r;
}

// Parses the whole text but checks no beats, so a version can be returned for an analysis FromJson
// would refuse.
int AnalyserVersionOf(std::string_view text) {
    const Doc root = Doc::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return 0;
    auto it = root.find("analyser_version");
    if (it == root.end() || !it->is_number_integer()) return 0;
    return static_cast<int>(it->get<std::int64_t>());
}

}  // namespace engine::analysis
