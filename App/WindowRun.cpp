/*
 * Runs a whole windowed session in one call: it opens the window, builds and boots the world, then
 * loops over events, due clicks, one tick, drawing, due screenshots and the wait for the next
 * frame. The clicks and screenshots come from lists sorted once before the loop, each with an
 * index that only moves forward. The result is 1 when no window opens, 2 when the log, the boot or
 * the song fails, and 0 after a loop that ended normally, which alone prints the summary.
 */
#include "App/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "App/GameBoot.h"
#include "App/PlayWatcher.h"
#include "App/RunCommon.h"
#include "App/SongOverride.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/persist/Application.h"
#include "Engine/platform/sdl/RendererChoice.h"
#include "Engine/platform/sdl/SdlAudioDevice.h"
#include "Engine/platform/sdl/SdlHost.h"
#include "Engine/render/RenderService.h"

namespace app {

int RunWindow(const Options& options, const std::filesystem::path& assets,
              std::chrono::steady_clock::time_point processStart) {
    const bool softwareRenderer = engine::PreferSoftwareRendererWithoutGpu();
    // Declared before the world, so on each later return the world is destroyed first, while the
    // SDL host still stands.
    engine::SdlHost sdl;
    if (!sdl.Open("Tamsine", 540, 960)) {
        std::cerr << "tamsine: cannot open a window (try --headless)\n";
        return 1;
    }
    engine::World world;
    engine::WorldScope scope(world);
    std::string data = sdl.PersistentDataPath();
    if (!data.empty()) engine::Application::SetPersistentDataPath(data);

    std::unique_ptr<LogFile> logFile;
    if (!RouteLog(world, options, logFile)) return 2;
    if (softwareRenderer)
        world.log().Write(
            engine::LogLevel::Info,
            "No GPU device found: drawing with SDL's software renderer (SDL_RENDER_DRIVER chooses another)");
    // The window's size first, so the first scene lays out for it.
    sdl.PumpEvents(world);
    // The sound device opens before anything plays.
    world.Get<engine::AudioSystem>().Open(std::make_unique<engine::SdlAudioDevice>());
    auto start = std::chrono::steady_clock::now();
    GameBootResult boot = BootGame(world, options, assets);
    if (!boot.ok) {
        std::cerr << "tamsine: " << boot.error << "\n";
        return 2;
    }
    auto clicks = options.clicks;
    std::sort(clicks.begin(), clicks.end(), [](const ClickAt& a, const ClickAt& b) { return a.at < b.at; });
    auto shots = options.screenshots;
    std::sort(shots.begin(), shots.end(),
              [](const ScreenshotAt& a, const ScreenshotAt& b) { return a.at < b.at; });
    size_t nextClick = 0, nextShot = 0;
    auto& watcher = world.Get<PlayWatcher>();
    auto* song = world.Find<SongOverride>();

    // Zero for --seconds, clicks and screenshots: taken after the boot, so loading uses up none of
    // their time. The summary's wall time counts from before the boot.
    double began = sdl.Now();
    double last = began;
    long long frames = 0;
    while (sdl.PumpEvents(world)) {
        double now = sdl.Now();
        double since = now - began;
        // Tested before the clicks, so one due at or after the limit is not made.
        if (options.seconds && since >= *options.seconds) break;
        // Catches up after a slow frame: at 1.3 s, clicks set for 1.0 and 1.2 both go in before
        // the same tick.
        while (nextClick < clicks.size() && since >= clicks[nextClick].at)
            ClickButtonByName(world, clicks[nextClick++].button);
        world.Tick(now - last);
        last = now;
        ++frames;
        sdl.Present(world.Get<engine::RenderService>().drawList());
        if (frames == 1) {
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
                    .count();
            world.log().Write(
                engine::LogLevel::Info,
                "First frame presented " + std::to_string(static_cast<int>(ms)) + " ms after start");
        }
        // Comes after Present, so the picture includes the tick that reached its time.
        while (nextShot < shots.size() && since >= shots[nextShot].at) {
            if (!sdl.SaveScreenshot(shots[nextShot].path))
                std::cerr << "tamsine: cannot write the screenshot '" << shots[nextShot].path << "'\n";
            ++nextShot;
        }
        if (song && !song->fatalError().empty()) {
            std::cerr << "tamsine: " << song->fatalError() << "\n";
            return 2;
        }
        sdl.WaitForNextFrame(world.time().targetFrameRate);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << SummaryLine(watcher, frames, world.time().unscaledTime, wall) << std::endl;
    return 0;
}

}  // namespace app
