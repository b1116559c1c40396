#pragma once
// The timing choices of this run, for the world: the judge mode and the audio offset. They come
// from the player's settings when first read, unless the command line set them for the run
// (which saves nothing). The last finished play's tally stays here for the screens after it.
#include <cstdint>
#include <optional>
#include <string>

#include "Engine/core/Service.h"
#include "Timing/Judge.h"
#include "Timing/TimingStats.h"

namespace game {

class TimingSession : public engine::Service {
public:
    JudgeMode mode();
    int32_t offsetMs();
    double offsetSeconds() { return offsetMs() / 1000.0; }
    // For this run only.
    void SetMode(JudgeMode mode) { _mode = mode; }
    void SetOffsetMs(int32_t offsetMs) { _offsetMs = offsetMs; }

    // The offset a finished Precise play suggests (enough judged presses), and its tally.
    std::optional<int32_t> suggestedOffsetMs;
    std::string suggestedFrom;  // what the suggestion comes from, for the player
    std::optional<TimingStats> lastPlay;

private:
    std::optional<JudgeMode> _mode;
    std::optional<int32_t> _offsetMs;
};

}  // namespace game
