// The whole built-in game on the headless host, as the runner plays it: a play-through with the
// autoplay bot, and mid-play frames with and without their draw list, on the built-in song and on
// one ten times as long (the frame's cost must not grow with the length of the level).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "App/GameBoot.h"
#include "App/PlayWatcher.h"
#include "App/SongOverride.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/persist/Application.h"
#include "Engine/platform/headless/HeadlessHost.h"
#include "Engine/render/RenderService.h"
#include "Tests/analysis/TestAudioFiles.h"

namespace {

// An analysis ten times as long as the built-in song's: 3,450 beats at 120 bpm.
std::string LongAnalysisFile() {
    const auto path = std::filesystem::temp_directory_path() / "tamsine-bench-long-song.json";
    std::ostringstream out;
    constexpr int kBeats = 3450;
    out << "{\"tempo\": 120, \"beats\": [";
    for (int i = 0; i < kBeats; ++i)
        out << (i ? ", " : "") << "{\"time\": " << 1.5 + 0.5 * i << ", \"is_beat\": true}";
    out << "], \"audio_duration\": " << 1.5 + 0.5 * kBeats + 2 << "}";
    std::ofstream(path) << out.str();
    return path.string();
}

struct Game {
    explicit Game(bool autoplay, std::string analysis = {}) : scope(world), host(world) {
        world.Get<engine::AudioSystem>().decodeVirtualStreams = false;
        world.Get<engine::AudioSystem>().decodeVirtualClips = false;
        world.Get<engine::ResourceStore>().decodePicturesOnDemand = true;
        app::Options o;
        o.headless = true;
        o.autoplay = autoplay;
        o.scene = "Game";
        o.seed = 7;
        if (!analysis.empty()) o.analysisPath = analysis;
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
        while (watcher.outcome() == game::PlayOutcome::Running && game.host.now() < 600)
            game.host.RunFrame();
        state.PauseTiming();
        frames += game.host.frames();
        virtualSeconds += game.host.now();
        if (watcher.outcome() != game::PlayOutcome::Won) state.SkipWithError("the bot did not win");
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_real_time"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayThroughAutoplay)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One 60 Hz frame thirty seconds into the song: with the world's and the UI's draw list built
// (as for a screenshot or a window), or without it (as a headless run plays).
void MidPlayFrame(benchmark::State& state, bool drawing, const std::string& analysis) {
    Game game(true, analysis);
    if (!game.ok) {
        state.SkipWithError("the game did not boot");
        return;
    }
    game.host.RunSeconds(30);
    game.world.Get<engine::RenderService>().drawing = drawing;
    for (auto _ : state)
        game.host.RunFrame();
    state.counters["quads"] =
        static_cast<double>(game.world.Get<engine::RenderService>().drawList().quads.size());
}
void BM_MidPlayFrameWithDrawList(benchmark::State& state) {
    MidPlayFrame(state, true, {});
}
void BM_MidPlayFrameWithDrawListLongSong(benchmark::State& state) {
    MidPlayFrame(state, true, LongAnalysisFile());
}
void BM_MidPlayFrameNoDrawing(benchmark::State& state) {
    MidPlayFrame(state, false, {});
}
BENCHMARK(BM_MidPlayFrameWithDrawList)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_MidPlayFrameWithDrawListLongSong)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_MidPlayFrameNoDrawing)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Frames of the game scene while a four-minute song that is not cached is analysed on the worker:
// the longest frame (wall time) must stay far below 20 ms, so the loading panel moves at full
// frame rate. Reported as the counter longest_frame_ms; the frames stop when the game starts.
void BM_FramesWhileASongIsAnalysed(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "tamsine-bench-loading";
    fs::create_directories(folder);
    const fs::path song = folder / "song.wav";
    if (!fs::exists(song)) {
        const auto beats = tamsine::testaudio::SteadyBeats(126.0, 240.0);
        tamsine::testaudio::WriteSong(song, tamsine::testaudio::kWav16, 44100, 2, 240.0,
                                      tamsine::testaudio::Groove(beats));
    }
    double longest = 0.0;
    double longestCpu = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder / "data");
        engine::Application::SetPersistentDataPath(folder / "data");
        engine::World world;
        engine::WorldScope scope(world);
        engine::HeadlessHost host(world);
        world.Get<engine::AudioSystem>().decodeVirtualStreams = false;
        app::Options o;
        o.scene = "Game";
        o.songPath = song.string();
        if (!app::BootGame(world, o, TAMSINE_BENCH_ASSETS).ok) {
            state.SkipWithError("the game did not boot");
            return;
        }
        state.ResumeTiming();
        auto& override = world.Get<app::SongOverride>();
        while (override.analysing()) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadCpuMs();
            host.RunFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            longestCpu = std::max(longestCpu, ThreadCpuMs() - c0);
            ++frames;
            // A window's frame lasts 1/60 s; the headless host does not wait, so the bench does.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    state.counters["longest_frame_ms"] = longest;
    // The main thread's own work in its longest frame: the wall figure also holds the waits of a
    // busy machine.
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["frames_while_analysing"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramesWhileASongIsAnalysed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
