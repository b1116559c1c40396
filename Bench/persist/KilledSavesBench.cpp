// The kill-during-save harness at length: a thousand SIGKILLs of a child saving the preference
// store, a JSON file, the best scores, a cached analysis and the settings in turn. Counters:
// kills, kills after which a file was there to check, and damaged reads (0: every store read
// back whole).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Engine/core/World.h"
#include "Engine/persist/Application.h"
#include "Tests/ProjectBase/KilledSaves.h"
#include "Tests/testkit/TempFolder.h"

namespace {

void BM_ThousandKilledSaves(benchmark::State& state) {
    for (auto _ : state) {
        // The stores' log lines (thousands of them) go to a world's log, which keeps them quiet.
        engine::World world;
        engine::WorldScope scope(world);
        engine::test::TempFolder data;
        engine::Application::SetPersistentDataPath(data.path());
        const game::killed_saves::Tally t = game::killed_saves::Run(data.path(), 1000, 17);
        state.counters["kills"] = t.kills;
        state.counters["checked"] = t.present;
        state.counters["damaged"] = t.damaged;
        if (t.damaged) std::printf("first damage: %s\n", t.firstDamage.c_str());
    }
}
BENCHMARK(BM_ThousandKilledSaves)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
