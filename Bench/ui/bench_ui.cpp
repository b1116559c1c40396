// A UI of 200 widgets (100 buttons, each an image with a text label) laid out, ray-cast and
// drawn once per frame: the UI service's share of a frame, as the game runs it, with the pointer
// moving (the tree walked every frame) and with it still while one label moves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/render/DrawList.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/Font.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Text.h"
#include "Engine/ui/UIService.h"

namespace {

using namespace engine;

struct Hud {
    World world;
    WorldScope scope{world};
    int clicks = 0;

    explicit Hud(const std::shared_ptr<Font>& font) {
        auto& screen = world.Get<ScreenInfo>();
        screen.width = 1080;
        screen.height = 2400;
        world.Get<InputState>();
        world.Get<UIService>().SetDefaultFont(font);
        GameObject* canvas = world.CreateGameObject<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        // Four layers, each a stretched panel with a canvas group, 25 buttons per layer.
        for (int layer = 0; layer < 4; ++layer) {
            GameObject* panel =
                world.CreateGameObject<RectTransform>("layer" + std::to_string(layer), canvas->transform());
            auto* prt = static_cast<RectTransform*>(panel->transform());
            prt->SetAnchorMin({0, 0});
            prt->SetAnchorMax({1, 1});
            prt->SetSizeDelta({0, 0});
            panel->AddComponent<CanvasGroup>();
            for (int i = 0; i < 25; ++i) {
                GameObject* b =
                    world.CreateGameObject<RectTransform>("Btn" + std::to_string(i), panel->transform());
                auto* rt = static_cast<RectTransform*>(b->transform());
                float fx = (i % 5) / 5.0f, fy = (i / 5) / 5.0f;
                rt->SetAnchorMin({fx, fy});
                rt->SetAnchorMax({fx + 0.2f, fy + 0.2f});
                rt->SetSizeDelta({-10.0f - layer * 8, -10.0f - layer * 8});
                b->AddComponent<Image>();
                b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                GameObject* label = world.CreateGameObject<RectTransform>("Label", b->transform());
                auto* lrt = static_cast<RectTransform*>(label->transform());
                lrt->SetAnchorMin({0, 0});
                lrt->SetAnchorMax({1, 1});
                lrt->SetSizeDelta({0, 0});
                auto* t = label->AddComponent<Text>();
                t->text = "Bug正在瑟瑟发抖！: " + std::to_string(layer * 25 + i);
                t->fontSize = 28;
                t->alignment = TextAnchor::MiddleCenter;
                t->raycastTarget = false;
            }
        }
    }
};

std::shared_ptr<Font> BenchFont() {
    const std::filesystem::path candidates[] = {
        std::filesystem::path(TAMSINE_ASSETS_DIR) / "Resources/Fonts/UI.otf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
    for (auto& p : candidates)
        if (std::filesystem::exists(p))
            if (auto f = LoadFontFromFile(p)) return f;
    return nullptr;
}

// One frame of the UI: layout, ray-cast and event dispatch (a tap every other frame, so
// clicks are dispatched too), tint updates, then layout and quads into the draw list.
void BM_UiFrame200Widgets(benchmark::State& state) {
    Hud hud(BenchFont());
    auto& input = hud.world.Get<InputState>();
    auto& ui = hud.world.Get<UIService>();
    DrawList list;
    int64_t frame = 0;
    auto runFrame = [&] {
        input.BeginFrame();
        Vector2 p{static_cast<float>(60 + (frame * 37) % 960), static_cast<float>(60 + (frame * 53) % 2280)};
        input.OnPointerMove(p);
        if (frame % 2 == 0) {
            input.OnPointerButton(0, true, p);
            input.OnPointerButton(0, false, p);
        }
        ui.OnPreUpdate(hud.world);
        list.Clear();
        ui.AppendTo(list);
        ui.textCache().EndFrame();
        ++frame;
    };
    for (int i = 0; i < 4; ++i)
        runFrame();  // texts rendered once, outside the timing
    for (auto _ : state) {
        runFrame();
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["elements"] = static_cast<double>(ui.elementCount());
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["clicks"] = hud.clicks;
}
BENCHMARK(BM_UiFrame200Widgets)->Unit(benchmark::kMicrosecond);

// The same through the whole world frame (the UI service's hooks plus the engine's own walk).
void BM_WorldTick200Widgets(benchmark::State& state) {
    Hud hud(BenchFont());
    auto& input = hud.world.Get<InputState>();
    int64_t frame = 0;
    for (auto _ : state) {
        input.BeginFrame();
        Vector2 p{static_cast<float>(60 + (frame * 37) % 960), static_cast<float>(60 + (frame * 53) % 2280)};
        input.OnPointerMove(p);
        if (frame % 2 == 0) {
            input.OnPointerButton(0, true, p);
            input.OnPointerButton(0, false, p);
        }
        hud.world.Tick(1.0 / 60);
        ++frame;
    }
    state.counters["clicks"] = hud.clicks;
}
BENCHMARK(BM_WorldTick200Widgets)->Unit(benchmark::kMicrosecond);

// A frame of the same UI while play goes on: the pointer still, one label following the
// character (it moves every frame), the rest unchanged. The kept tree lays out the moved label
// alone; the counters say how many whole walks and how many subtree layouts the frames took.
void BM_UiFrame200WidgetsOneLabelMoving(benchmark::State& state) {
    Hud hud(BenchFont());
    auto& input = hud.world.Get<InputState>();
    auto& ui = hud.world.Get<UIService>();
    auto* label = static_cast<RectTransform*>(hud.world.Find("Btn7")->transform());
    DrawList list;
    int64_t frame = 0;
    auto runFrame = [&] {
        input.BeginFrame();
        label->SetAnchoredPosition({static_cast<float>(frame % 300), 0});
        ui.OnPreUpdate(hud.world);
        list.Clear();
        ui.AppendTo(list);
        ui.textCache().EndFrame();
        ++frame;
    };
    for (int i = 0; i < 4; ++i)
        runFrame();
    const uint64_t rebuilds = ui.rebuildCount(), relayouts = ui.relayoutCount();
    for (auto _ : state) {
        runFrame();
        benchmark::DoNotOptimize(list.quads.data());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["walks_per_frame"] = static_cast<double>(ui.rebuildCount() - rebuilds) / frames;
    state.counters["layouts_per_frame"] = static_cast<double>(ui.relayoutCount() - relayouts) / frames;
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_UiFrame200WidgetsOneLabelMoving)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
