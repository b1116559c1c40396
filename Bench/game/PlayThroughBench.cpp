// A whole play-through of the built-in level: a 340-beat song at 120 bpm on the headless host,
// frames of 1/60 s, a scripted player hitting every obstacle and gap. Reports the cost of one
// frame and how much faster than real time the game runs: with every engine service as the
// headless runner boots them (no draw list built, as in a run without screenshots), the same
// building the draw list every frame, and with only the services the rhythm code itself
// drives (audio, tweens, animation clips, the resource store).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/audio/Register.h"
#include "Engine/core/World.h"
#include "Engine/boot/EngineBoot.h"
#include "Engine/platform/headless/HeadlessHost.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Register.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/Register.h"
#include "Engine/tween/anim/AnimationClipLoader.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Engine/ui/Register.h"
#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Game/RegisterGame.h"
#include "Path/LineGenerator.h"

namespace {

using namespace engine;
using namespace game;

constexpr int kBeats = 340;
constexpr double kSongSeconds = 172.0;  // the last beat at 170.5 s
constexpr double kFrame = 1.0 / 60;

std::string Analysis() {
    std::ostringstream out;
    out << "{\"tempo\": 120, \"beats\": [";
    for (int i = 0; i < kBeats; ++i)
        out << (i ? ", " : "") << "{\"time\": " << 1.0 + 0.5 * i << ", \"is_beat\": true}";
    out << "], \"audio_duration\": " << kSongSeconds << "}";
    return out.str();
}

enum class Engine { Headless, Drawing, RhythmOnly };

// One game scene, built as the tests build it, played to the end of the song.
struct Run {
    Run(const std::shared_ptr<AudioClip>& song, const std::string& analysis, Engine engine) : host(world) {
        WorldScope scope(world);
        if (engine != Engine::RhythmOnly) {
            // As the headless runner boots it: rendering, UI and physics included.
            BootOptions boot;
            boot.assetsFolder = TAMSINE_ASSETS_DIR;
            boot.installScenes = false;
            BootEngine(world, boot);
            world.Get<RenderService>().drawing = engine == Engine::Drawing;
        } else {
            BootRhythmOnly();
        }
        RegisterGameComponents(world.Get<ComponentRegistry>());
        RegisterGameAnimationEvents(world.Get<AnimationEventRegistry>());
        // The scene's camera comes first, as in the game scene.
        GameObject* camera = world.CreateGameObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        GameObject* music = world.CreateGameObject("Music");
        music->AddComponent<AudioSource>()->clip = song;
        amm = music->AddComponent<AdvancedMusicManager>();
        amm->analysisJsonFile = std::make_shared<TextAsset>(TextAsset{"Song", analysis});
        gen = world.CreateGameObject("Line")->AddComponent<LineGenerator>();
        gen->ObstaclePre = LoadTemplate("Prefabs/Obstacle");
        gen->lienPrePoint = LoadTemplate("Prefabs/PointMarker");
        GameObject* player = world.CreateGameObject("Player");
        player->AddComponent<SpriteRenderer>();
        pc = player->AddComponent<PlayerControllor>();
        amm->Init();
        amm->StartMusic();
    }
    // The component types and loaders the game's objects need, and the audio system; tweens and
    // animation clips bring their services in on first use.
    void BootRhythmOnly() {
        auto& registry = world.Get<ComponentRegistry>();
        RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterUiComponents(registry);
        RegisterTweenComponents(registry);
        auto& store = world.Get<ResourceStore>();
        store.SetRoot(TAMSINE_ASSETS_DIR);
        store.RegisterLoader<AnimationClip>(
            "AnimationClip", {".anim.json"},
            [](ResourceStore& s, const std::string& file, const std::string& name,
               std::string& error) -> std::shared_ptr<AnimationClip> {
                auto stream = s.Open(file);
                if (!stream) return nullptr;
                AnimationClipLoad loaded = LoadAnimationClip(
                    *stream, name, [&s](std::string_view path) { return s.Load<Sprite>(path); });
                if (!loaded.clip) error = loaded.error;
                return loaded.clip;
            });
        world.Get<AudioSystem>();
    }

    // The scripted player: presses the hit button whenever a window of an unhit obstacle or
    // of a gap not yet hit is open.
    void Press() {
        WorldScope scope(world);
        LineGenerator& g = *gen;
        bool obstacle = g.activeObstaclePoint >= 0 && g.obstaclesAtPoint.count(g.activeObstaclePoint);
        if (obstacle || (g.activeDisconnectSegment >= 0 && !g.disconnectHitRegistered)) {
            pc->PlayTurnAttack();
            g.RegisterHitOnDisconnect();
        }
    }

    World world;
    HeadlessHost host;
    AdvancedMusicManager* amm = nullptr;
    LineGenerator* gen = nullptr;
    PlayerControllor* pc = nullptr;
};

void BM_PlayThrough(benchmark::State& state, Engine engine) {
    const auto song = AudioClip::Create(
        "Song", std::vector<float>(static_cast<size_t>(kSongSeconds * 48000), 0.0f), 1, 48000, 48000);
    const std::string analysis = Analysis();
    const auto frames = static_cast<int64_t>(kSongSeconds / kFrame) + 60;
    int64_t total = 0;
    int score = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>(song, analysis, engine);
        run->host.SetFrameStep(kFrame);
        state.ResumeTiming();
        for (int64_t i = 0; i < frames; ++i) {
            run->Press();
            run->host.RunFrame();
        }
        state.PauseTiming();
        score = run->gen->playerScore;
        run.reset();
        state.ResumeTiming();
        total += frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["score"] = score;
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(total) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of play per second of wall time.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(total) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_PlayThrough, HeadlessRunner, Engine::Headless)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PlayThrough, DrawingEveryFrame, Engine::Drawing)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_PlayThrough, RhythmServicesOnly, Engine::RhythmOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
