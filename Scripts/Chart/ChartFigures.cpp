/*
 * Measures a level table against the song's analysis and formats the figures as one line.
 * MeasureChart rebuilds the difficulty's grid, turns the table's rows into events by point index,
 * then derives rate, spacing, empty stretches and accents from them. The difficulty must be the
 * one the table was made for, because row numbers count that grid's points, half beats included.
 */
#include "Chart/ChartFigures.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace game {

ChartFigures MeasureChart(const LevelTable& table, const engine::analysis::AnalysisResult& analysis,
                          ChartDifficulty difficulty) {
    ChartFigures f;
    // Read on the chart's own points; the accent ratio and the empty stretches count beats.
    const engine::analysis::AnalysisResult shaped = ChartGrid(analysis, difficulty);
    const auto& beats = shaped.beats;
    // EventsOf sorts by point and drops rows off the grid, so the lookups below need no bounds
    // checks.
    const std::vector<ChartEvent> events = EventsOf(table, beats.size());
    f.events = static_cast<int>(events.size());
    if (beats.size() >= 2) {
        const double minutes = (beats.back().time - beats.front().time) / 60.0;
        f.perMinute = minutes > 0.0 ? f.events / minutes : 0.0;
    }
    const double least = RulesFor(difficulty).minSpacing;
    double closest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < events.size(); ++i) {
        const double d = beats[static_cast<std::size_t>(events[i].beat)].time -
                         beats[static_cast<std::size_t>(events[i - 1].beat)].time;
        closest = std::min(closest, d);
        // A hair of rounding in the beat times is not a violation.
        if (d < least - 1e-4) ++f.violations;
    }
    f.minSpacing = events.size() >= 2 ? closest : 0.0;

    const std::vector<bool> quiet = QuietBeats(shaped);
    std::vector<bool> hasEvent(beats.size(), false);
    for (const ChartEvent& e : events)
        hasEvent[static_cast<std::size_t>(e.beat)] = true;
    int run = 0;
    // Starts at the first event, leaving out the lead-in; with no events the loop is skipped and
    // the figure stays 0.
    for (std::size_t i = events.empty() ? beats.size() : static_cast<std::size_t>(events.front().beat);
         i < beats.size(); ++i) {
        // A half beat adds nothing to the run, yet an event on it still ends it.
        run = hasEvent[i] || quiet[i] ? 0 : run + (beats[i].isBeat ? 1 : 0);
        f.longestEmptyBeats = std::max(f.longestEmptyBeats, run);
    }

    double all = 0.0;
    std::size_t onBeats = 0;
    for (std::size_t i = 0; i < shaped.shape.size(); ++i) {
        if (!beats[i].isBeat) continue;
        all += shaped.shape[i].accent;
        ++onBeats;
    }
    all /= static_cast<double>(std::max<std::size_t>(1, onBeats));
    double at = 0.0;
    int obstacles = 0;
    for (const ChartEvent& e : events) {
        if (e.gap) continue;
        at += shaped.shape[static_cast<std::size_t>(e.beat)].accent;
        ++obstacles;
    }
    // Obstacles with accents 1.5 and 0.9 average 1.2; against a beat mean of 0.8 the ratio is 1.5.
    f.accentRatio = obstacles > 0 && all > 0.0 ? at / obstacles / all : 0.0;
    return f;
}

std::string FiguresLine(const ChartFigures& f, ChartDifficulty difficulty) {
    char line[256];
    // Passing data() to %s works because DifficultyName returns views of whole, null-terminated
    // literals.
    std::snprintf(line, sizeof line,
                  "chart: difficulty=%s events=%d per_min=%.1f min_spacing=%.2fs longest_empty_beats=%d "
                  "accent_ratio=%.2f violations=%d",
                  DifficultyName(difficulty).data(), f.events, f.perMinute, f.minSpacing, f.longestEmptyBeats,
                  f.accentRatio, f.violations);
    return line;
}

}  // namespace game
