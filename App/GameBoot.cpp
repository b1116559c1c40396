#include "App/GameBoot.h"

#include <cstdlib>

#include "App/AnalysisCache.h"
#include "App/Autoplay.h"
#include "App/LevelChoice.h"
#include "App/PlayWatcher.h"
#include "App/SongOverride.h"
#include "App/TapPlayer.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/Random.h"
#include "Engine/boot/EngineBoot.h"
#include "Engine/persist/Application.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Game/RegisterGame.h"
#include "Library/PlaySession.h"
#include "Library/RegisterLibrary.h"
#include "RegisterProps.h"
#include "RegisterScreens.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"
#include "UI/CalibrationPanel.h"

namespace app {

std::filesystem::path FindAssetsFolder(const char* argv0) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("TAMSINE_ASSETS")) return env;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
    // The build tree sits inside the source tree; walk up until a folder holds Assets/Scenes.
    for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "Assets" / "Scenes" / "BuildList.json", ec)) return p / "Assets";
        if (p == p.parent_path()) break;
    }
    return TAMSINE_SOURCE_ASSETS;
}

GameBootResult BootGame(engine::World& world, const Options& options,
                        const std::filesystem::path& assetsFolder) {
    using namespace engine;
    WorldScope scope(world);
    if (options.seed) world.random().Seed(*options.seed);
    BootOptions boot;
    boot.assetsFolder = assetsFolder;
    if (!BootEngine(world, boot)) return {false, "cannot read the scene list under " + assetsFolder.string()};

    auto& registry = world.Get<ComponentRegistry>();
    game::RegisterGameComponents(registry);
    game::RegisterGameAnimationEvents(world.Get<AnimationEventRegistry>());
    game::RegisterScreenComponents(registry);
    game::RegisterScreenAnimationEvents(world.Get<AnimationEventRegistry>());
    game::RegisterServiceComponents(registry);

    auto& watcher = world.Get<PlayWatcher>();
    (void)watcher;
    if (options.analysisPath || options.songPath) {
        auto& song = world.Get<SongOverride>();
        std::string error;
        if (!song.Prepare(options, assetsFolder, error)) return {false, error};
    }
    auto& timing = world.Get<game::TimingSession>();
    if (options.judge) timing.SetMode(*game::ParseJudgeMode(*options.judge));
    if (options.offsetMs) timing.SetOffsetMs(*options.offsetMs);
    // The Classic bot presses when a window is open; under the Precise rules the bot is the
    // scripted player without jitter, on target.
    if (options.tapAtBeats) {
        world.Get<TapPlayer>().Configure(*options.tapAtBeats);
    } else if (options.autoplay && timing.mode() == game::JudgeMode::Precise) {
        world.Get<TapPlayer>().Configure(TapAtBeats{});
    } else if (options.autoplay) {
        world.Get<Autoplay>();
    }
    game::AddLibraryServices(world, options.songPath);
    // Songs chosen from the list share the command line's analysis cache.
    auto cache = std::make_shared<AnalysisCache>(
        std::filesystem::path(engine::Application::persistentDataPath()) / "analysis");
    world.Get<game::PlaySession>().SetAnalysisCache(
        {[cache](const std::filesystem::path& song) { return cache->Find(song); },
         [cache](const std::filesystem::path& song, const std::string& text) {
             std::string error;
             return cache->Write(song, text, error) ? std::string() : error;
         },
         [cache](const std::string& error) { cache->WarnOnce(error); }});
    // Runs started with --difficulty are filed under it ("hard" -> "Hard").
    if (auto d = options.difficulty ? game::ParseDifficulty(*options.difficulty) : std::nullopt) {
        std::string name(game::DifficultyName(*d));
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        world.Get<game::PlaySession>().SetDifficulty(name);
    }
    // After the song override and the play session: it sees the analysis they hand in.
    auto& level = world.Get<LevelChoice>();
    level.Configure(options.difficulty ? game::ParseDifficulty(*options.difficulty) : std::nullopt,
                    options.analysisPath || options.songPath);

    std::string first = options.scene.value_or(world.buildList().empty() ? "" : world.buildList().front());
    if (first.empty()) return {false, "the build list names no scene"};
    if (!world.LoadSceneNow(first)) return {false, "cannot load the scene '" + first + "'"};
    // A first scene loaded here starts before any frame's end: a song still being analysed holds
    // it now, and its level is chosen now.
    if (auto* song = world.Find<SongOverride>()) song->OnEndFrame(world);
    level.OnEndFrame(world);
    if (options.calibrate) game::CalibrationPanel::Open();
    return {};
}

}  // namespace app
