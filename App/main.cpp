// The tamsine executable: the game in a window, the headless runner, `tamsine analyze` and
// `tamsine chart`.
#include <chrono>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>
#include <string>
#include <vector>

#include "App/AnalyzeCommand.h"
#include "App/ChartCommand.h"
#include "App/GameBoot.h"
#include "App/HeadlessGameHost.h"
#include "App/Options.h"
#include "App/ProcessStart.h"
#include "App/RunGame.h"
#include "App/WindowHost.h"

int main(int argc, char** argv) {
    // From the process's real start, the dynamic loader's work before main included.
    const auto processStart = app::ProcessStart();
#if defined(__GLIBC__)
    // Pictures come and go with the scenes in blocks of megabytes. With glibc's sliding
    // threshold, once one such block is freed the later ones land in the heap, which keeps
    // their pages after they are freed; a fixed threshold maps each one on its own and gives it
    // back (window runs through the menus: 69 -> 58 MB resident).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (argc >= 2 && std::strcmp(argv[1], "analyze") == 0)
        return app::RunAnalyzeCommand(argc - 1, argv + 1, std::cout, std::cerr);
    if (argc >= 2 && std::strcmp(argv[1], "chart") == 0)
        return app::RunChartCommand(argc - 1, argv + 1, std::cout, std::cerr);

    app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "tamsine: " << parsed.error << "\n" << app::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::UsageText();
        return 0;
    }
    std::filesystem::path assets = app::FindAssetsFolder(argv[0]);
    if (parsed.options.headless) {
        app::HeadlessGameHost host(1.0 / parsed.options.fps);
        return app::RunGame(host, parsed.options, assets, processStart);
    }
    app::WindowHost host;
    return app::RunGame(host, parsed.options, assets, processStart);
}
