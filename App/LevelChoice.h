#pragma once
// Hands the path generator the level for this play-through when "Game" loads: the built-in
// table for the built-in song at Normal, a chart generated from the song's analysis otherwise
// (another song, or --difficulty easy / hard).
#include <memory>
#include <optional>
#include <string>

#include "Chart/ChartDifficulty.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace game {
class LineGenerator;
}

namespace app {

class LevelChoice : public engine::Service {
public:
    explicit LevelChoice(engine::World&) {}

    // commandLine: --difficulty, when given (else the play session's, else Normal);
    // commandLineSong: --song or --analysis replaces the built-in song.
    void Configure(std::optional<game::ChartDifficulty> commandLine, bool commandLineSong) {
        _commandLine = commandLine;
        _commandLineSong = commandLineSong;
    }
    // Created after the song override, so that it sees the analysis the override handed in.
    void OnEndFrame(engine::World& world) override;

private:
    std::optional<game::ChartDifficulty> _commandLine;
    bool _commandLineSong = false;
    engine::Handle<game::LineGenerator> _generator;
    std::shared_ptr<engine::TextAsset> _chartedFrom;  // the analysis the current chart was made from
};

}  // namespace app
