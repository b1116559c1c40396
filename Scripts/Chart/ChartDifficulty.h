#pragma once
// The three levels a song can be played at, and what each asks of the player.
#include <optional>
#include <string_view>

namespace game {

enum class ChartDifficulty { Easy, Normal, Hard };

struct ChartRules {
    double minSpacing;       // seconds between two presses, at least
    double perMinute;        // events a minute the level aims at in loud passages
    double softPerMinute;    // ... and in the softest passages that still get events
    double leastPerMinute;   // over the whole song, quiet passages and lead-in included, at least
    int longestRun;          // events on consecutive grid slots before a rest is due
    int restBeats;           // beats without an event after such a run (one grid slot at least)
    int longestEmptyBeats;   // outside quiet passages, never more beats than this without an event
    double everyOtherAbove;  // bpm above which the tap grid takes every other beat (0: never)
    bool accentsSetDensity;  // bars of strong hits press more than bars of even ones (Hard presses
                             // nearly every beat it can at slow tempi, so it keeps the full rate)
    double halfBeatsUpTo;    // bpm at or below which a section's tap grid has points between beats
                             // where the music strikes there (0: never)
};

constexpr ChartRules RulesFor(ChartDifficulty d) {
    switch (d) {
        case ChartDifficulty::Easy:
            return {0.6, 32.0, 24.0, 23.0, 2, 2, 12, 140.0, true, 0.0};
        case ChartDifficulty::Normal:
            return {0.4, 44.0, 34.0, 40.5, 4, 1, 8, 140.0, true, 68.0};
        case ChartDifficulty::Hard:
            return {0.25, 100.0, 80.0, 74.0, 16, 1, 8, 0.0, false, 100.0};
    }
    return {0.4, 44.0, 34.0, 40.5, 4, 1, 8, 140.0, true, 68.0};
}

constexpr std::string_view DifficultyName(ChartDifficulty d) {
    switch (d) {
        case ChartDifficulty::Easy:
            return "easy";
        case ChartDifficulty::Normal:
            return "normal";
        case ChartDifficulty::Hard:
            return "hard";
    }
    return "normal";
}

// "easy", "normal" or "hard"; nothing for any other word.
constexpr std::optional<ChartDifficulty> ParseDifficulty(std::string_view word) {
    for (ChartDifficulty d : {ChartDifficulty::Easy, ChartDifficulty::Normal, ChartDifficulty::Hard}) {
        if (DifficultyName(d) == word) return d;
    }
    return std::nullopt;
}

}  // namespace game
