// The beat analyser on whatever a file decodes to: a result with ascending beats and a tempo, or
// one message; never an abort inside the transform, whatever rate the header claims.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Engine/analysis/AnalyzeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An unnamed in-memory file, opened by path as the command opens a song.
    static const int fd = memfd_create("fuzz-song", 0);
    if (fd < 0) std::abort();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const engine::analysis::AnalysisOutcome outcome = engine::analysis::AnalyzeFile(path);
    if (outcome.Ok() == !outcome.error.empty()) std::abort();
    if (outcome.Ok()) {
        const auto& beats = outcome.result->beats;
        for (size_t i = 1; i < beats.size(); ++i)
            if (!(beats[i].time > beats[i - 1].time)) std::abort();
        if (!std::isfinite(outcome.result->tempo)) std::abort();
    }
    return 0;
}
