// A thousand play-throughs of the real game scene in one process, one after another on one world,
// the bot playing: what is left alive must not grow. Every hundred runs it prints the process's
// resident memory, the live objects, the running tweens and the routines, and reports the growth
// from the first hundred to the last as counters (flat means 0). TAMSINE_SOAK_RUNS changes the count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "App/GameBoot.h"
#include "Engine/core/ObjectId.h"
#include "Engine/core/World.h"
#include "Engine/persist/Application.h"
#include "Engine/platform/headless/HeadlessHost.h"
#include "Engine/routine/RoutineScheduler.h"
#include "Engine/tween/TweenService.h"
#include "Path/LineGenerator.h"
#include "Tests/testkit/TempFolder.h"

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    int runs;
    double rssMb;
    size_t objects, tweens, routines;
};

void BM_ThousandPlayThroughs(benchmark::State& state) {
    const int runs = std::getenv("TAMSINE_SOAK_RUNS") ? std::atoi(std::getenv("TAMSINE_SOAK_RUNS")) : 1000;
    for (auto _ : state) {
        engine::test::TempFolder data;
        engine::Application::SetPersistentDataPath(data.path());
        engine::World world;
        engine::WorldScope scope(world);
        engine::HeadlessHost host(world);
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.scene = "Game";
        if (!app::BootGame(world, options, TAMSINE_ASSETS_DIR).ok) {
            state.SkipWithError("the game did not boot");
            return;
        }
        std::vector<Sample> samples;
        int won = 0, failed = 0;
        for (int run = 1; run <= runs; ++run) {
            // Until the outcome, then a little longer (the win panel's rain), then the scene again.
            int after = -1;
            for (int frame = 0; frame < 60 * 400 && after != 0; ++frame) {
                host.RunFrames(1);
                if (after > 0) --after;
                const game::LineGenerator* line = game::LineGenerator::Existing();
                if (after < 0 && line && line->playState().outcome != game::PlayOutcome::Running) {
                    (line->playState().outcome == game::PlayOutcome::Won ? won : failed)++;
                    after = 60;
                }
            }
            world.LoadSceneNow("Game");
            if (run % 100 == 0 || run == runs) {
                host.RunFrames(1);
                samples.push_back({run, ResidentMegabytes(), engine::ObjectTable::LiveCount(),
                                   world.Get<engine::TweenService>().aliveCount(), world.routines().Count()});
                const Sample& s = samples.back();
                std::printf("soak: runs=%d rss=%.1fMB objects=%zu tweens=%zu routines=%zu\n", s.runs, s.rssMb,
                            s.objects, s.tweens, s.routines);
                std::fflush(stdout);
            }
        }
        const Sample& first = samples.front();
        const Sample& last = samples.back();
        state.counters["runs"] = runs;
        state.counters["won"] = won;
        state.counters["failed"] = failed;
        state.counters["rss_growth_mb"] = last.rssMb - first.rssMb;
        state.counters["object_growth"] =
            static_cast<double>(last.objects) - static_cast<double>(first.objects);
        state.counters["tween_growth"] = static_cast<double>(last.tweens) - static_cast<double>(first.tweens);
        state.counters["routine_growth"] =
            static_cast<double>(last.routines) - static_cast<double>(first.routines);
    }
}
BENCHMARK(BM_ThousandPlayThroughs)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
