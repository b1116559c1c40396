// Cost of building a frame's draw list from the world, and of drawing it on the CPU.
#include <benchmark/benchmark.h>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/render/Camera.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/SoftwareRasterizer.h"
#include "Engine/render/SpriteFactory.h"
#include "Engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// n sprites of 0.5 units (48 pixels) scattered over a 540 × 960 view, half of them turned.
void FillScene(World& w, int n) {
    ScreenInfo& s = w.Get<ScreenInfo>();
    s.width = 540;
    s.height = 960;
    w.Get<RenderService>();
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    // Half the view's height in units: 10 units over 960 pixels is 96 pixels per unit, so a
    // 32-pixel texture at 64 pixels per unit covers 48.
    cam->AddComponent<Camera>()->orthographicSize = 5;
    auto sprite = CreateSprite(MakeSolidTexture(32, 32, {1, 1, 1, 0.8f}), 64);
    for (int i = 0; i < n; ++i) {
        GameObject* go = w.CreateGameObject("Sprite");
        // Spreads sprites without random numbers, so every run draws the same scene. x stays
        // within -2.5 to 2.4 and y within -4.5 to 4.4; i = 1 lands at (1.2, 0.8). The pattern
        // repeats after 450 sprites, so with 1,000 some share a position.
        go->transform()->SetPosition({-2.5f + (i * 37 % 50) * 0.1f, -4.5f + (i * 53 % 90) * 0.1f, 0});
        // An odd i leaves an odd remainder, so these angles run from 1 to 89 degrees and none is
        // zero.
        if (i % 2) go->transform()->SetLocalEulerAngles({0, 0, static_cast<float>(i % 90)});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        // Neighbours get different orders, so creation order is not drawing order.
        r->sortingOrder = i % 3;
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    World w;
    WorldScope scope(w);
    FillScene(w, static_cast<int>(state.range(0)));
    RenderService& rs = w.Get<RenderService>();
    for (auto _ : state) {
        rs.OnRender(w);
        benchmark::DoNotOptimize(rs.drawList().quads.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Arg(100)->Arg(1000);

void BM_RasterizeFrame(benchmark::State& state) {
    World w;
    WorldScope scope(w);
    FillScene(w, static_cast<int>(state.range(0)));
    RenderService& rs = w.Get<RenderService>();
    // The list is built once, before timing, so the loop measures drawing alone.
    rs.OnRender(w);
    SoftwareRasterizer r;
    PixelImage img;
    for (auto _ : state) {
        r.Render(rs.drawList(), img);
        benchmark::DoNotOptimize(img.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RasterizeFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
