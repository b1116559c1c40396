#include "Chart/SongLevel.h"

#include "Engine/analysis/AnalysisJson.h"

namespace game {

SongLevel LevelForSong(std::string_view analysisText, ChartDifficulty difficulty, bool builtInSong) {
    SongLevel level;
    if (builtInSong && difficulty == ChartDifficulty::Normal) return level;
    std::string error;
    const auto analysis = engine::analysis::FromJson(analysisText, error);
    if (!analysis) {
        level.error = error;
        return level;
    }
    level.table = std::make_shared<const LevelTable>(GenerateChart(*analysis, difficulty));
    return level;
}

}  // namespace game
