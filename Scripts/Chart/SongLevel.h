#pragma once
// Which level table a play-through uses: the built-in song keeps its hand-made table as its Normal
// level; every other song, and the built-in song's Easy and Hard, get a generated chart.
#include <memory>
#include <string>
#include <string_view>

#include "Chart/ChartGenerator.h"

namespace game {

struct SongLevel {
    std::shared_ptr<const LevelTable> table;  // null: the built-in table
    std::string error;                        // why no chart could be made (the analysis text is unusable)
};

// analysisText: the song's beat-analysis JSON (with or without the structure keys).
SongLevel LevelForSong(std::string_view analysisText, ChartDifficulty difficulty, bool builtInSong);

}  // namespace game
