// The tamsine executable: the game in a window, the headless runner, and `tamsine analyze`.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Engine/core/World.h"
#include "Engine/platform/headless/HeadlessHost.h"

#if defined(TAMSINE_HAS_ANALYSIS) && __has_include("Engine/analysis/AnalyzeCommand.h")
#include "Engine/analysis/AnalyzeCommand.h"
#define TAMSINE_ANALYZE 1
#endif

int main(int argc, char** argv) {
#ifdef TAMSINE_ANALYZE
    if (argc >= 2 && std::strcmp(argv[1], "analyze") == 0) {
        return engine::analysis::RunAnalyzeCommand(argc - 1, argv + 1, std::cout, std::cerr);
    }
#endif
    double seconds = 2.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    std::cout << "tamsine: the game's scenes are not built yet; running the headless host on an empty scene.\n";
    engine::World world;
    engine::HeadlessHost host(world);
    auto start = std::chrono::steady_clock::now();
    host.RunSeconds(seconds);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("summary: outcome=running score=0 misses=0 frames=%lld wall=%.2fs speed=%.0fx\n",
                static_cast<long long>(host.frames()), wall, wall > 0 ? host.now() / wall : 0.0);
    return 0;
}
