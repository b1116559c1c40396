#pragma once
// Reads the beat-analysis JSON text into a MusicAnalysisResult, or says in one sentence why not.
#include <optional>
#include <string>
#include <string_view>

#include "Game/MusicAnalysisResult.h"

namespace game {

struct AnalysisParse {
    std::optional<MusicAnalysisResult> result;
    std::string error;  // empty when result holds a value
};

// Beats are kept in file order, unsorted and unchecked for order; a text without a usable
// beat list (or with a beat whose time is missing or not a finite 32-bit number) gives no result.
AnalysisParse ParseMusicAnalysis(std::string_view text);

// What a level needs of a well-formed analysis: beats in strictly ascending time (equal or
// falling times would be passed all at once, a free win) and a tempo within 20-400 bpm. The
// reason it cannot be played ("beats out of order at index 3"), or empty when it can.
std::string CheckAnalysisSanity(const MusicAnalysisResult& result);

// Drops the beats later than the song's real end plus one second (an analysis of another song,
// a beat at 1e9 s): the level would wait for them for ever. Returns how many were dropped.
size_t DropBeatsAfterSongEnd(MusicAnalysisResult& result, double songSeconds);

// ParseMusicAnalysis, then CheckAnalysisSanity: a result only for an analysis that can be played.
AnalysisParse ParsePlayableAnalysis(std::string_view text);

}  // namespace game
