#pragma once
// Which level table a play-through uses: the built-in song keeps its hand-made table as its Normal
// level; every other song, and the built-in song's Easy and Hard, get a generated chart.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Chart/ChartGenerator.h"
#include "Game/MusicAnalysisResult.h"

namespace game {

struct SongLevel {
    std::shared_ptr<const LevelTable> table;  // null: the built-in table
    // The times of the path's points when the chart presses between beats (the rows are keyed on
    // them); null: one point per beat of the analysis.
    std::shared_ptr<const std::vector<BeatData>> points;
    std::string error;  // why no chart could be made (the analysis text is unusable)
};

// analysisText: the song's beat-analysis JSON (with or without the structure keys).
SongLevel LevelForSong(std::string_view analysisText, ChartDifficulty difficulty, bool builtInSong);

}  // namespace game
