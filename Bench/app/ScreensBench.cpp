// The screens around the levels on the headless host: one frame of the song list with a thousand
// songs while it scrolls (every row refilled, the draw list built as for a window), and a quick
// retry from the press of R to the end of the new run's first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "App/GameBoot.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/input/Input.h"
#include "Engine/persist/Application.h"
#include "Engine/platform/headless/HeadlessHost.h"
#include "Engine/render/RenderService.h"
#include "Library/SongLibrary.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/PanelAction.h"
#include "UI/SongSelectPanel.h"

namespace {

namespace fs = std::filesystem;

struct Game {
    explicit Game(const std::string& scene) : scope(world), host(world) {
        data = fs::temp_directory_path() / "tamsine-bench-screens";
        fs::remove_all(data);
        fs::create_directories(data);
        engine::Application::SetPersistentDataPath(data);
        world.Get<engine::AudioSystem>().decodeVirtualStreams = false;
        world.Get<engine::ResourceStore>().decodePicturesOnDemand = true;
        app::Options o;
        o.headless = true;
        o.scene = scene;
        o.seed = 7;
        ok = app::BootGame(world, o, TAMSINE_BENCH_ASSETS).ok;
    }
    ~Game() {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    engine::World world;
    engine::WorldScope scope;
    engine::HeadlessHost host;
    fs::path data;
    bool ok = false;
};

// A frame of the song list holding 1,000 songs, moving the choice one entry down per frame so
// that the list scrolls and its rows are filled anew.
void BM_SongListFrameThousandSongsScrolling(benchmark::State& state) {
    Game game("Tamsine");
    if (!game.ok) {
        state.SkipWithError("the game did not boot");
        return;
    }
    auto& library = game.world.Get<game::SongLibrary>();
    for (int i = 0; i < 1000; ++i)
        library.AddFile(game.data / ("Song number " + std::to_string(i) + " of the long list.ogg"));
    game::PanelAction::Run("songs");
    game.host.RunFrames(2);
    auto* list = game::UIManager::Instance().GetPanel<game::SongSelectPanel>("SongSelectPanel");
    if (!list) {
        state.SkipWithError("no song list");
        return;
    }
    game.world.Get<engine::RenderService>().drawing = true;
    int step = 1;
    for (auto _ : state) {
        if (list->selected() >= 999 || list->selected() <= 0) step = -step;
        list->MoveSelection(step);
        game.host.RunFrame();
    }
    state.counters["rows"] = list->visibleRows();
    state.counters["quads"] =
        static_cast<double>(game.world.Get<engine::RenderService>().drawList().quads.size());
}
BENCHMARK(BM_SongListFrameThousandSongsScrolling)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// R ten seconds into the built-in song: the frame that takes the key, the scene load at its end,
// and the new run's first frame (the path built, the song started).
void BM_QuickRetryPressToFirstGameFrame(benchmark::State& state) {
    Game game("Game");
    if (!game.ok) {
        state.SkipWithError("the game did not boot");
        return;
    }
    game.world.Get<engine::RenderService>().drawing = true;
    game.host.RunSeconds(10);
    for (auto _ : state) {
        game::LineGenerator* before = game::LineGenerator::Instance();
        game.host.ScheduleKey(game.host.now(), "r", true);
        game.host.RunFrame();
        game.host.ScheduleKey(game.host.now(), "r", false);
        game.host.RunFrame();
        game::LineGenerator* after = game::LineGenerator::Instance();
        if (!after || after == before || after->pathPoints.empty()) {
            state.SkipWithError("the retry did not start a new run");
            return;
        }
        state.PauseTiming();
        game.host.RunSeconds(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuickRetryPressToFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
