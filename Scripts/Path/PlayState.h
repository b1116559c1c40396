#pragma once
// A read-only view of a play-through, published by the path generator: how it stands, the
// score and misses, what a hit press would now be judged against, and the open windows. The
// runner's summary, its watcher and bot, and additions beside the game read this instead of
// the generator's fields or its log.
#include <cstdint>
#include <optional>

#include "Path/HitWindow.h"

namespace game {

enum class PlayOutcome : uint8_t {
    Running,
    Won,      // the song is over with every beat passed
    Failed,   // the fail limit was reached
    Refused,  // the song's analysis cannot make a level (the music clock says why)
};

// "running", "won", "failed", "refused": the words of the runner's summary line.
const char* PlayOutcomeName(PlayOutcome outcome);

// What a hit press now would be judged against.
struct PlayTarget {
    enum class Kind : uint8_t { None, Obstacle, Gap };
    Kind kind = Kind::None;
    int32_t point = -1;  // the obstacle's point, or the point at the gap's far end
    float musicTime =
        -1;  // when it is due: the obstacle point's beat, or the beat the gap starts at; -1 unknown
};

struct PlayState {
    PlayOutcome outcome = PlayOutcome::Running;
    int32_t score = 0;
    int32_t misses = 0;
    int32_t failMax = 0;
    int32_t segment = -1;  // start point of the segment under way; -1 before the first

    PlayTarget target;
    int32_t obstaclePoint = -1;  // the point whose obstacle window is open, or -1
    HitWindow obstacleWindow;
    int32_t gapSegment = -1;  // the gap whose window is open, or -1
    HitWindow gapWindow;
    bool gapHitRegistered = false;  // a press was already accepted for that gap

    // The clocks the view was read at: the music time (nothing without a live music clock)
    // and the frame clock.
    std::optional<double> musicTime;
    float frameClock = 0;

    bool InObstacleWindow() const { return obstacleWindow.contains(musicTime, frameClock); }
    bool InGapWindow() const { return gapWindow.contains(musicTime, frameClock); }
};

}  // namespace game
