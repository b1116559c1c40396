/*
 * Plays the game without a window on a virtual clock, from boot to the printed summary line. The
 * log and the world's settings are in place before the boot, and scripted clicks are queued after
 * it. The loop then runs frames until the time limit, a decided outcome or a fatal song error ends
 * it. A failed log or boot returns 2 without a summary, while a fatal song error also gives 2 but
 * still prints one.
 */
#include "App/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "App/GameBoot.h"
#include "App/PlayWatcher.h"
#include "App/RunCommon.h"
#include "App/SongOverride.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/platform/headless/HeadlessHost.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/SoftwareRasterizer.h"

namespace app {

namespace {
// Without --seconds a run ends this long after the win or fail panel appears.
constexpr double kAfterOutcome = 3.0;
// Caps a run whose outcome is never decided; with --seconds neither constant applies.
constexpr double kLongest = 600.0;
}  // namespace

int RunHeadless(const Options& options, const std::filesystem::path& assets) {
    engine::World world;
    engine::WorldScope scope(world);
    engine::HeadlessOptions hostOptions;
    hostOptions.frameStep = 1.0 / options.fps;
    engine::HeadlessHost host(world, hostOptions);

    std::unique_ptr<LogFile> logFile;
    if (!RouteLog(world, options, logFile)) return 2;

    // Nobody hears a headless run: the song's stream plays out silently instead of being decoded.
    world.Get<engine::AudioSystem>().decodeVirtualStreams = false;
    // Nobody sees it either, but for its screenshots: pictures decode when a screenshot draws them.
    world.Get<engine::ResourceStore>().decodePicturesOnDemand = true;
    // Taken before the boot, so the wall time in the summary includes loading.
    auto start = std::chrono::steady_clock::now();
    GameBootResult boot = BootGame(world, options, assets);
    if (!boot.ok) {
        std::cerr << "tamsine: " << boot.error << "\n";
        return 2;
    }
    // Each closure holds its own copy of the button name, and refers to the world, which is
    // declared before the host and so outlives it.
    for (const ClickAt& c : options.clicks)
        host.ScheduleAction(c.at, [&world, name = c.button] { ClickButtonByName(world, name); });

    // A sorted copy lets the loop walk the screenshots with one index, whatever their order on the
    // command line.
    auto shots = options.screenshots;
    std::sort(shots.begin(), shots.end(),
              [](const ScreenshotAt& a, const ScreenshotAt& b) { return a.at < b.at; });
    size_t nextShot = 0;
    auto& watcher = world.Get<PlayWatcher>();
    auto* song = world.Find<SongOverride>();
    auto& render = world.Get<engine::RenderService>();
    int exitCode = 0;

    for (;;) {
        double now = host.now();
        if (options.seconds) {
            // The small tolerance ends the run on time when the clock lands a rounding error short
            // of the limit.
            if (now + 1e-9 >= *options.seconds) break;
        } else if ((watcher.decidedAt() && now >= *watcher.decidedAt() + kAfterOutcome) || now >= kLongest) {
            break;
        }
        // Only a frame that is shot needs its draw list.
        render.drawing = nextShot < shots.size() && now + hostOptions.frameStep + 1e-9 >= shots[nextShot].at;
        host.RunFrame();
        if (song && !song->fatalError().empty()) {
            std::cerr << "tamsine: " << song->fatalError() << "\n";
            exitCode = 2;
            break;
        }
        // Several screenshots can fall due in one frame, and each is then rendered from the same
        // draw list. A failed write is reported and passed over without changing the exit code.
        while (nextShot < shots.size() && host.now() + 1e-9 >= shots[nextShot].at) {
            const engine::DrawList& list = world.Get<engine::RenderService>().drawList();
            engine::PixelImage image = engine::SoftwareRasterizer{}.Render(list);
            if (!engine::WritePng(shots[nextShot].path, image))
                std::cerr << "tamsine: cannot write the screenshot '" << shots[nextShot].path << "'\n";
            ++nextShot;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << SummaryLine(watcher, host.frames(), host.now(), wall) << std::endl;
    return exitCode;
}

}  // namespace app
