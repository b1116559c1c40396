// The whole built-in game on the headless host, as the runner plays it: a play-through with the
// autoplay bot, and a mid-play frame with its draw list built.
#include <benchmark/benchmark.h>

#include "App/GameBoot.h"
#include "App/PlayWatcher.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/platform/headless/HeadlessHost.h"
#include "Engine/render/RenderService.h"

namespace {

struct Game {
    explicit Game(bool autoplay) : scope(world), host(world) {
        world.Get<engine::AudioSystem>().decodeVirtualStreams = false;
        app::Options o;
        o.headless = true;
        o.autoplay = autoplay;
        o.scene = "Game";
        o.seed = 7;
        ok = app::BootGame(world, o, TAMSINE_BENCH_ASSETS).ok;
    }
    engine::World world;
    engine::WorldScope scope;
    engine::HeadlessHost host;
    bool ok = false;
};

// Frames at 1/60 s from the scene's start to the song's end, boot not counted.
void BM_PlayThroughAutoplay(benchmark::State& state) {
    int64_t frames = 0;
    double virtualSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(true);
        if (!game.ok) {
            state.SkipWithError("the game did not boot");
            return;
        }
        auto& watcher = game.world.Get<app::PlayWatcher>();
        auto& render = game.world.Get<engine::RenderService>();
        render.drawing = false;
        state.ResumeTiming();
        while (watcher.outcome() == app::PlayWatcher::Outcome::Running && game.host.now() < 600)
            game.host.RunFrame();
        state.PauseTiming();
        frames += game.host.frames();
        virtualSeconds += game.host.now();
        if (watcher.outcome() != app::PlayWatcher::Outcome::Won) state.SkipWithError("the bot did not win");
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayThroughAutoplay)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One 60 Hz frame thirty seconds into the song, with the world's and the UI's draw list built.
void BM_MidPlayFrameWithDrawList(benchmark::State& state) {
    Game game(true);
    if (!game.ok) {
        state.SkipWithError("the game did not boot");
        return;
    }
    game.host.RunSeconds(30);
    for (auto _ : state)
        game.host.RunFrame();
    state.counters["quads"] =
        static_cast<double>(game.world.Get<engine::RenderService>().drawList().quads.size());
}
BENCHMARK(BM_MidPlayFrameWithDrawList)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
