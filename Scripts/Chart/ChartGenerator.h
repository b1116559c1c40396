#pragma once
// A level for any song: the rows of the level table (obstacles, gaps, turns) for the whole song at
// one difficulty, from the beat analysis. The same analysis always gives the same rows.
//
// What makes the level musical: a lead-in of two bars; obstacles on the strongest beats of each
// bar, as many as the difficulty asks and the loudness allows, none in quiet passages; a gap at the
// end of every phrase, whose row turns the path for the next phrase (further at a new section); one
// tap grid per section (every beat, or every other beat at high tempi or where the minimum spacing
// between presses asks for it); runs of obstacles capped, with a rest after a long one.
#include <cstdint>
#include <map>
#include <vector>

#include "Chart/ChartDifficulty.h"
#include "Engine/analysis/AnalysisResult.h"
#include "Game/EffectBeats.h"

namespace game {

using LevelTable = std::map<int32_t, EffectBeats::EffectBeatInfo>;

// The point each row asks the player to press on: an obstacle's own point, a gap's start point.
struct ChartEvent {
    int32_t beat = 0;  // index into the chart's points (the analysis's beats, unless finer)
    bool gap = false;
};

// An analysis with its structure filled in where the file had none: every beat of accent 1 and
// full energy, bars of four from the first beat, a phrase every four bars, one section.
engine::analysis::AnalysisResult WithStructure(const engine::analysis::AnalysisResult& analysis);

// Beats in a quiet passage (a bar whose mean energy is well below the song's loud parts, or whose
// beats carry next to no onsets, as a held pad): no event is placed there, and the coverage check
// leaves them out. Points between beats (is_beat false) take their bar's reading.
std::vector<bool> QuietBeats(const engine::analysis::AnalysisResult& shaped);

// The points a chart's rows are keyed on, with their structure: the song's beats, and on Hard, in
// sections slow enough for it whose half beats were measured, a point halfway between each two
// beats (is_beat false there, true on the beats; bar positions and bar lengths counted in points),
// so that a slow song's eighth notes can be pressed. With no such section, the beats alone.
engine::analysis::AnalysisResult ChartGrid(const engine::analysis::AnalysisResult& analysis,
                                           ChartDifficulty difficulty);

// The rows, keyed on the points of ChartGrid(analysis, difficulty).
LevelTable GenerateChart(const engine::analysis::AnalysisResult& analysis, ChartDifficulty difficulty);

// The press points of a table's rows, ascending (rows past the last point are left out).
std::vector<ChartEvent> EventsOf(const LevelTable& table, std::size_t pointCount);

}  // namespace game
