// The beat-analysis text a song comes with: parsed or refused with a reason, never a crash; an
// accepted analysis has at least one beat and only finite times.
#include <cmath>
#include <cstdlib>

#include "Game/AnalysisParser.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const game::AnalysisParse parse = game::ParseMusicAnalysis(fuzz::AsText(data, size));
    if (parse.result.has_value() == !parse.error.empty()) std::abort();  // exactly one of the two
    if (parse.result) {
        if (parse.result->beats.empty()) std::abort();
        for (const auto& b : parse.result->beats)
            if (!std::isfinite(b.time)) std::abort();
    }
    return 0;
}
