#pragma once
// What a level asks of the player, in figures: how many presses, how close, how well they sit on
// the music. The chart command prints them; the tests and the level checks read them.
#include <string>

#include "Chart/ChartGenerator.h"

namespace game {

struct ChartFigures {
    int events = 0;             // obstacles and gaps
    double perMinute = 0.0;     // events per minute of the beats' span
    double minSpacing = 0.0;    // seconds between the two closest presses (0 with fewer than two)
    int violations = 0;         // pairs of presses closer than the difficulty's minimum spacing
    int longestEmptyBeats = 0;  // longest stretch of loud beats without an event, after the first
    double accentRatio = 0.0;   // mean accent at the obstacles over the mean at all beats
};

ChartFigures MeasureChart(const LevelTable& table, const engine::analysis::AnalysisResult& analysis,
                          ChartDifficulty difficulty);

// "chart: difficulty=normal events=312 per_min=58.1 min_spacing=0.42s longest_empty_beats=6
// accent_ratio=1.52 violations=0", one line.
std::string FiguresLine(const ChartFigures& figures, ChartDifficulty difficulty);

}  // namespace game
