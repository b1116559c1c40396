#include "Engine/analysis/AnalysisJson.h"

#include <cmath>
#include <cstdio>

namespace engine::analysis {

namespace {

// Fixed decimals with trailing zeros dropped ("0.5", "120.25"): short, exact to what was measured,
// and free of binary noise such as 0.49810000000000004.
std::string Number(double v, int decimals) {
    if (!std::isfinite(v)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.push_back('0');
    }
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
    text += result.beats.empty() ? "],\n" : "\n  ],\n";
    text += "  \"audio_duration\": ";
    text += Number(result.audioDuration, 4);
    text += "\n}\n";
    return text;
}

}  // namespace engine::analysis
