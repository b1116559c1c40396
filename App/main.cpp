#include <cstring>
#include <iostream>

#ifdef TAMSINE_HAS_ANALYSIS
#include "Engine/analysis/AnalyzeCommand.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef TAMSINE_HAS_ANALYSIS
    if (argc >= 2 && std::strcmp(argv[1], "analyze") == 0) {
        return engine::analysis::RunAnalyzeCommand(argc - 1, argv + 1, std::cout, std::cerr);
    }
#endif
    std::cout << "tamsine: the game is not built yet.\n";
    return 0;
}
