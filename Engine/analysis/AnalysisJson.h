#pragma once
// The analysis as the game reads it: {"tempo", "beats": [{"time", "is_beat"}], "audio_duration"}.
#include <string>

#include "Engine/analysis/AnalysisResult.h"

namespace engine::analysis {

// One beat per line; times to 0.1 ms, tempo to 0.01 bpm.
std::string ToJson(const AnalysisResult& result);

}  // namespace engine::analysis
