#pragma once
// The analysis as the game reads it: {"tempo", "beats": [{"time", "is_beat"}], "audio_duration"},
// and beside those keys what the level generator reads: "analyser_version", "pulse_clarity",
// per-beat "accents", "energy" and "bar_positions", "phrase_starts" (beat indices) and "sections"
// ([{"first_beat", "bpm", "beats_per_bar"}]).
#include <optional>
#include <string>
#include <string_view>

#include "Engine/analysis/AnalysisResult.h"

namespace engine::analysis {

// One beat per line; times to 0.1 ms, tempo to 0.01 bpm.
std::string ToJson(const AnalysisResult& result);

// Reads a text ToJson wrote, or one with only the game's keys (then shape and sections are empty
// and analyserVersion is 0). The beats must be there with numeric times; the structure keys are
// taken only when they are whole and fit the beats, otherwise left out. Sets error on failure.
std::optional<AnalysisResult> FromJson(std::string_view text, std::string& error);

// The "analyser_version" of an analysis text, 0 when it has none or is not JSON.
int AnalyserVersionOf(std::string_view text);

}  // namespace engine::analysis
