#pragma once
// Reads the beat-analysis JSON text into a MusicAnalysisResult, or says in one sentence why not.
#include <optional>
#include <string>
#include <string_view>

#include "Game/MusicAnalysisResult.h"

namespace game {

struct AnalysisParse {
    std::optional<MusicAnalysisResult> result;
    std::string error;  // empty when result holds a value
};

// Beats are kept in file order, unsorted and unchecked for order; a text without a usable
// beat list (or with a beat whose time is missing or not a finite 32-bit number) gives no result.
AnalysisParse ParseMusicAnalysis(std::string_view text);

}  // namespace game
