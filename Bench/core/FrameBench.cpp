// The cost of one frame: 1,000 active objects with a per-frame hook and 200 running routines.
#include <benchmark/benchmark.h>

#include "Engine/core/World.h"
#include "Engine/platform/headless/HeadlessHost.h"

namespace {

using namespace engine;

class Spinner : public Component {
public:
    void Update() override {
        // A small step on every update, so each frame carries 1,000 real position changes rather
        // than writes of an unchanged value.
        transform()->SetLocalPosition(transform()->localPosition() + Vector3{0.001f, 0, 0});
    }
};

class Waiter : public Component {
public:
    // Never finishes: each pass suspends at NextFrame, so all 200 routines are still there to
    // resume however many frames the benchmark runs.
    Routine Loop() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    long steps = 0;
};

void BM_Frame(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    HeadlessHost host(world);
    for (int i = 0; i < 1000; ++i)
        world.CreateGameObject("Obj")->AddComponent<Spinner>();
    for (int i = 0; i < 200; ++i) {
        auto* w = world.CreateGameObject("Routine")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    // Two frames run untimed, so work the objects and routines do only on their first frames stays
    // out of the result.
    host.RunFrames(2);
    for (auto _ : state)
        host.RunFrame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
