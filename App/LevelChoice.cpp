#include "App/LevelChoice.h"

#include <cctype>

#include "App/SongOverride.h"
#include "Chart/SongLevel.h"
#include "Engine/core/World.h"
#include "Game/AdvancedMusicManager.h"
#include "Library/PlaySession.h"
#include "Path/LineGenerator.h"

namespace app {

void LevelChoice::OnEndFrame(engine::World& world) {
    if (world.activeScene().name != "Game") {
        _generator = {};
        _chartedFrom.reset();
        return;
    }
    // Charted already: the path of this scene's generator is built, nothing is left to choose.
    if (const game::LineGenerator* charted = _generator.Get(); charted && !charted->pathPoints.empty())
        return;
    auto* clock = world.FindObjectOfType<game::AdvancedMusicManager>(true);
    auto* generator = world.FindObjectOfType<game::LineGenerator>(true);
    if (!clock || !generator || !clock->analysisJsonFile) return;
    // A song still being analysed: the scene shows the built-in analysis until it is done.
    if (const SongOverride* song = world.Find<SongOverride>();
        song && (song->analysing() || !song->fatalError().empty()))
        return;
    // Once per analysis, and only before the path is built from it.
    if (_generator.Get() == generator && _chartedFrom == clock->analysisJsonFile) return;
    if (!generator->pathPoints.empty()) return;
    _generator = engine::Handle<game::LineGenerator>(generator);
    _chartedFrom = clock->analysisJsonFile;
    // The song list's choice of song and difficulty holds unless the command line names them.
    const game::PlaySession* session = world.Find<game::PlaySession>();
    game::ChartDifficulty difficulty = game::ChartDifficulty::Normal;
    if (_commandLine) {
        difficulty = *_commandLine;
    } else if (session) {
        std::string word = session->difficulty();
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        difficulty = game::ParseDifficulty(word).value_or(game::ChartDifficulty::Normal);
    }
    const bool builtIn = !_commandLineSong && (!session || session->song().builtIn);
    const std::string_view name = game::DifficultyName(difficulty);
    game::SongLevel level = game::LevelForSong(clock->analysisJsonFile->text, difficulty, builtIn);
    if (!level.error.empty()) {
        // The game's own reading of the analysis reports what is wrong with it.
        return;
    }
    generator->levelTable = level.table;
    generator->pointTimes = level.points;
    if (level.table) {
        world.log().Write(engine::LogLevel::Info,
                          "Level: generated " + std::string(name) + " chart, " +
                              std::to_string(level.table->size()) + " rows" +
                              (level.points ? ", " + std::to_string(level.points->size()) + " points" : ""));
    }
}

}  // namespace app
