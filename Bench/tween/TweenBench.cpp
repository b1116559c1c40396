// One frame of the tween service with 1,000 tweens running (goal: well under 100 µs).
#include <benchmark/benchmark.h>

#include <vector>

#include "Engine/core/Screen.h"
#include "Engine/core/Transform.h"
#include "Engine/core/World.h"
#include "Engine/render/Camera.h"
#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/TweenService.h"
#include "Engine/tween/Tweens.h"

namespace engine {
namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60;

// 1,000 objects, each with one endless tween: a quarter each of moves, scales, full-turn
// spins and punches, so that every frame advances every one of them.
void SingleTweens(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = world.CreateGameObject("T")->transform();
        switch (i % 4) {
            case 0:
                Tweens::MoveTo(t, {float(i), 1, 0}, 0.7f).LoopForever();
                break;
            case 1:
                Tweens::ScaleTo(t, 2.0f, 0.5f).Curve(Ease::InOutBack).LoopForever();
                break;
            case 2:
                Tweens::RotateTo(t, {0, 0, 360}, 6, RotateMode::FullTurn)
                    .Curve(Ease::Linear)
                    .LoopForever(LoopMode::Incremental);
                break;
            default:
                Tweens::PunchRotation(t, {0, 0, 10}, 0.1f, 10, 1).LoopForever();
                break;
        }
    }
    TweenService& tweens = world.Get<TweenService>();
    int64_t frame = world.time().frameCount;
    for (auto _ : state)
        tweens.Update(kFrame, kFrame, ++frame);
    state.counters["alive"] = static_cast<double>(tweens.aliveCount());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(SingleTweens)->Unit(benchmark::kMicrosecond);

// 1,000 looping sequences of three steps (a scale with a fade-like parallel part, a pause, a
// move), as the game's feedback animations are built.
void Sequences(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = world.CreateGameObject("S")->transform();
        Tweens::Sequence()
            .Then(Tweens::ScaleXTo(t, 0, 0.05f).Curve(Ease::InExpo))
            .With(Tweens::MoveYTo(t, 1, 0.1f))
            .Wait(0.05f)
            .Then(Tweens::ScaleTo(t, Vector3::One(), 0.1f).Curve(Ease::InQuad))
            .LoopForever();
    }
    TweenService& tweens = world.Get<TweenService>();
    int64_t frame = world.time().frameCount;
    for (auto _ : state)
        tweens.Update(kFrame, kFrame, ++frame);
    state.counters["alive"] = static_cast<double>(tweens.aliveCount());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(Sequences)->Unit(benchmark::kMicrosecond);

// Making and finishing 1,000 short tweens a frame: the cost of the slot table and of freeing.
void Churn(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    std::vector<Transform*> targets;
    for (int i = 0; i < kTweens; ++i)
        targets.push_back(world.CreateGameObject("C")->transform());
    TweenService& tweens = world.Get<TweenService>();
    int64_t frame = world.time().frameCount;
    for (auto _ : state) {
        for (Transform* t : targets)
            Tweens::ScaleXTo(t, 2, 0);
        tweens.Update(kFrame, kFrame, ++frame);
        tweens.Update(kFrame, kFrame, ++frame);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(Churn)->Unit(benchmark::kMicrosecond);

// 100 endless obstacle shakes along a line, as a level lays them out, with the camera over the
// first of them: the argument is how many lie far out of sight (their shakes are parked).
void ObstacleShakes(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    world.Get<ScreenInfo>() = ScreenInfo{};
    GameObject* c = world.CreateGameObject("Main Camera");
    c->tag = "MainCamera";
    c->transform()->SetPosition({0, 0, -10});
    c->AddComponent<Camera>()->orthographicSize = 5;
    constexpr int kShakes = 100;
    const auto far = static_cast<int>(state.range(0));
    for (int i = 0; i < kShakes; ++i) {
        Transform* t = world.CreateGameObject("Obstacle")->transform();
        t->SetPosition({i < kShakes - far ? 0.05f * float(i) : 100.0f + float(i), 0, 0});
        Tweens::PunchRotation(t, {0, 0, 10}, 0.1f, 10, 1).LoopForever();
    }
    TweenService& tweens = world.Get<TweenService>();
    TimeState& time = world.time();
    for (auto _ : state)
        tweens.Update(kFrame, kFrame, ++time.frameCount);
    state.SetItemsProcessed(state.iterations() * kShakes);
}
BENCHMARK(ObstacleShakes)->Arg(0)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
