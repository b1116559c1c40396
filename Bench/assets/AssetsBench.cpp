// Goals: a copy of a template of 50 objects with 3 components each in under 100 µs; a scene of
// 1,000 objects loaded from its file in under 10 ms. Run with --benchmark_repetitions=10 and
// read the medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/assets/SceneFiles.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/World.h"
#include "Engine/persist/JsonText.h"

namespace {

using namespace engine;

class Stats : public Component {
public:
    int hp = 10;
    float speed = 1.5f;
    std::string label;
    bool boss = false;
    static constexpr std::string_view kTypeName = "Stats";
    static constexpr auto Fields() {
        return std::tuple{Field("hp", &Stats::hp), Field("speed", &Stats::speed),
                          Field("label", &Stats::label), Field("boss", &Stats::boss)};
    }
};

class Look : public Component {
public:
    Color tint;
    Vector3 offset;
    std::vector<float> frames;
    static constexpr std::string_view kTypeName = "Look";
    static constexpr auto Fields() {
        return std::tuple{Field("tint", &Look::tint), Field("offset", &Look::offset),
                          Field("frames", &Look::frames)};
    }
};

class Link : public Component {
public:
    Handle<GameObject> target;
    Handle<Stats> stats;
    static constexpr std::string_view kTypeName = "Link";
    static constexpr auto Fields() {
        return std::tuple{Field("target", &Link::target), Field("stats", &Link::stats)};
    }
};

std::string Components(const std::string& refPath) {
    return R"([{"$type": "Stats", "hp": 20, "speed": 2.5, "label": "unit", "boss": true},
               {"$type": "Look", "tint": {"r": 1, "g": 0.5, "b": 0.25, "a": 1}, "offset": {"x": 1, "y": 2, "z": 0},
                "frames": [0.1, 0.2, 0.3]},
               {"$type": "Link", "target": {"$ref": ")" +
           refPath + R"("}, "stats": {"$ref": ")" + refPath + R"("}}])";
}

// The pieces one after another, appended into one string.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string text;
    ((text += parts), ...);
    return text;
}

// Adds an element to a comma-separated JSON list.
void AppendItem(std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
}

// A root with 7 children of 6 children each: 50 objects, 3 components each, every Link pointing
// at an object inside the template.
std::string TemplateFile() {
    std::string children;
    for (int i = 0; i < 7; ++i) {
        const std::string child = Cat("C", std::to_string(i));
        std::string grand;
        for (int j = 0; j < 6; ++j)
            AppendItem(grand, Cat(R"({"name": "G)", std::to_string(j), R"(", "components": )",
                                  Components(child), "}"));
        AppendItem(children,
                   Cat(R"({"name": ")", child,
                       R"(", "transform": {"localPosition": {"x": 1, "y": 0, "z": 0}}, "components": )",
                       Components("."), R"(, "children": [)", grand, "]}"));
    }
    return Cat(R"({"components": )", Components("."), R"(, "children": [)", children, "]}");
}

// 100 roots of 10 objects each (a root and 9 children), 3 components each.
std::string SceneFile() {
    std::string objects;
    for (int r = 0; r < 100; ++r) {
        const std::string root = Cat("R", std::to_string(r));
        std::string children;
        for (int c = 0; c < 9; ++c)
            AppendItem(children, Cat(R"({"name": "K)", std::to_string(c), R"(", "components": )",
                                     Components(root), "}"));
        AppendItem(objects, Cat(R"({"name": ")", root, R"(", "components": )", Components(root),
                                R"(, "children": [)", children, "]}"));
    }
    return Cat(R"({"objects": [)", objects, "]}");
}

struct Fixture {
    std::filesystem::path folder;
    World world;
    Fixture() {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("tamsine-bench-" + std::to_string(rd()));
        Write("Resources/Prefabs/Squad.template.json", TemplateFile());
        Write("Scenes/Big.scene.json", SceneFile());
        Write("Scenes/BuildList.json", R"({"scenes": ["Big"]})");
        auto& reg = world.Get<ComponentRegistry>();
        reg.Register<Stats>("Stats");
        reg.Register<Look>("Look");
        reg.Register<Link>("Link");
        world.Get<ResourceStore>().SetRoot(folder);
        InstallSceneLoader(world);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        auto p = folder / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

void BM_InstantiateTemplate50x3(benchmark::State& state) {
    Fixture f;
    WorldScope scope(f.world);
    GameObject* squad = f.world.Get<ResourceStore>().Load<GameObject>("Prefabs/Squad");
    if (!squad) {
        state.SkipWithError("template did not load");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Instantiate's effects are in the world; no DoNotOptimize on `copy`, which GCC may
        // clobber through that call's register-or-memory constraint.
        GameObject* copy = Instantiate(squad);
        state.PauseTiming();
        DestroyImmediate(copy);
        if (++n % 64 == 0) f.world.Tick(1.0 / 60);  // frees what was destroyed
        state.ResumeTiming();
    }
    state.counters["objects"] = 50;
}
BENCHMARK(BM_InstantiateTemplate50x3)->Unit(benchmark::kMicrosecond);

void BM_LoadScene1000(benchmark::State& state) {
    Fixture f;
    WorldScope scope(f.world);
    for (auto _ : state) {
        // The previous copy of the scene is unloaded inside the timed load, as in a real change.
        f.world.LoadSceneNow("Big");
        state.PauseTiming();
        if (f.world.ObjectCount() != 1000) state.SkipWithError("scene did not load");
        f.world.Tick(1.0 / 60);  // first-frame hooks and freeing, outside the measure
        state.ResumeTiming();
    }
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

// The parse alone, for comparison with the whole load.
void BM_ParseScene1000(benchmark::State& state) {
    std::string text = SceneFile();
    for (auto _ : state) {
        Json doc;
        std::string error;
        ParseJson(text, doc, error, true);
        benchmark::DoNotOptimize(doc.size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseScene1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
