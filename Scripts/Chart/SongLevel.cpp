/*
 * Parses a song's analysis text and generates its rows, adding the grid's point times only where
 * that grid is finer than the beats.
 */
#include "Chart/SongLevel.h"

#include "Engine/analysis/AnalysisJson.h"

namespace game {

SongLevel LevelForSong(std::string_view analysisText, ChartDifficulty difficulty, bool builtInSong) {
    SongLevel level;
    // Returns before parsing, so an unusable text gives no error here.
    if (builtInSong && difficulty == ChartDifficulty::Normal) return level;
    std::string error;
    const auto analysis = engine::analysis::FromJson(analysisText, error);
    if (!analysis) {
        level.error = error;
        return level;
    }
    level.table = std::make_shared<const LevelTable>(GenerateChart(*analysis, difficulty));
    const engine::analysis::AnalysisResult grid = ChartGrid(*analysis, difficulty);
    // Row keys index the grid: with a half-beat point between beats 0 and 1, key 2 means beat 1.
    if (grid.beats.size() != analysis->beats.size()) {
        std::vector<BeatData> points;
        points.reserve(grid.beats.size());
        for (const engine::analysis::Beat& b : grid.beats)
            points.push_back({static_cast<float>(b.time), b.isBeat});
        level.points = std::make_shared<const std::vector<BeatData>>(std::move(points));
    }
    return level;
}

}  // namespace game
