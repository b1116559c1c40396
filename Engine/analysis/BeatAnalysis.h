#pragma once
// The analyser's public API for the game: analyse a file (with progress), serialise the result,
// and identify a file by content for the analysis cache.
#include "Engine/analysis/AnalysisJson.h"    // IWYU pragma: export
#include "Engine/analysis/AnalysisResult.h"  // IWYU pragma: export
#include "Engine/analysis/AnalyzeFile.h"     // IWYU pragma: export
#include "Engine/analysis/ContentHash.h"     // IWYU pragma: export
