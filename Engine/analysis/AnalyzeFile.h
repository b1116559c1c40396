#pragma once
// The analyser's entry point for the game and the command: one audio file in, beats out.
#include <atomic>
#include <filesystem>

#include "Engine/analysis/AnalysisResult.h"

namespace engine::analysis {

// Decodes the file block by block (WAV, FLAC, Ogg Vorbis/Opus, MP3: whatever libsndfile reads) and
// analyses it. Never throws: every failure, including running out of memory, comes back as error.
// progress, if given, is called from this thread with fractions from 0 up to 1. A file that cannot be
// decoded to its end is analysed as far as it reads, with a warning naming the cut. Setting *cancel
// (from any thread) stops the work between two blocks with the error kCancelled.
AnalysisOutcome AnalyzeFile(const std::filesystem::path& path, const ProgressCallback& progress = {},
                            const std::atomic<bool>* cancel = nullptr);

inline constexpr const char* kCancelled = "the analysis was cancelled";

}  // namespace engine::analysis
