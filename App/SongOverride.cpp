#include "App/SongOverride.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "Engine/analysis/BeatAnalysis.h"
#include "Engine/assets/OverlayFiles.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/core/Format.h"
#include "Engine/core/ReadStream.h"
#include "Engine/core/World.h"
#include "Engine/persist/Application.h"
#include "Engine/persist/PersistentFiles.h"
#include "Game/AdvancedMusicManager.h"
#include "Game/GameManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/LoadingPanel.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return !in.bad();
}

}  // namespace

bool SongOverride::Prepare(const Options& options, const fs::path& assetsFolder, std::string& error) {
    if (!options.analysisPath && !options.songPath) return true;
    if (options.analysisPath) {
        std::string text;
        std::error_code ec;
        if (!fs::is_regular_file(*options.analysisPath, ec) || !ReadFile(*options.analysisPath, text)) {
            error = "cannot read the analysis file '" + *options.analysisPath + "'";
            return false;
        }
    }
    if (options.songPath) {
        auto stream = engine::OpenFileStream(*options.songPath);
        if (!stream) {
            error = "cannot read the song file '" + *options.songPath + "'";
            return false;
        }
        auto clip = engine::LoadAudioClip(std::move(stream), fs::path(*options.songPath).stem().string());
        if (!clip || clip->length() <= 0) {
            error = "cannot decode the song file '" + *options.songPath + "'" +
                    (clip && !clip->loadError.empty() ? ": " + clip->loadError : std::string());
            return false;
        }
    }

    auto overlay =
        std::make_unique<engine::OverlayFiles>(std::make_unique<engine::FolderFiles>(assetsFolder));
    const std::string base = std::string("Resources/") + kSongResource;
    if (options.songPath) {
        // The clip loader tries the audio endings in turn: the first one names the player's file,
        // whatever its own ending, and the decoder goes by the content.
        overlay->MapFile(base + ".ogg", *options.songPath);
        for (const char* ending : {".wav", ".flac", ".mp3"})
            overlay->Hide(base + ending);
    }
    if (options.analysisPath) {
        overlay->MapFile(base + ".json", *options.analysisPath);
    } else {
        _songPath = *options.songPath;
        _waitForAnalysis = options.headless;
        _cache =
            std::make_unique<AnalysisCache>(fs::path(engine::Application::persistentDataPath()) / "analysis");
        // Four small reads for the key; an entry of this analyser is used as it is.
        if (std::optional<std::string> cached = _cache->Find(_songPath)) {
            overlay->MapMadeText(
                base + ".json", [text = std::move(*cached)]() -> std::optional<std::string> { return text; },
                "the cached analysis of " + _songPath);
        } else {
            // Analysed on a worker when the game scene loads; the scene waits for it under the
            // loading panel, and meanwhile sees the built-in analysis, which it never plays.
            _needsAnalysis = true;
        }
    }
    overlay->Hide(base + ".txt");
    _world.Get<engine::ResourceStore>().SetFiles(std::move(overlay));
    return true;
}

void SongOverride::OnEndFrame(engine::World& world) {
    const std::string& scene = world.activeScene().name;
    if (scene != "Game") {
        if (!scene.empty()) _cameFrom = scene;
        _held = {};
        _panelAsked = false;
        return;
    }
    if (!_needsAnalysis || !_state->fatal.empty()) return;
    if (_cancelAsked) {
        CancelAnalysis(world);
        return;
    }
    if (_analysed) {
        // Made in an earlier visit or before the scene loaded: every game scene gets it before it starts.
        auto* clock = world.FindObjectOfType<game::AdvancedMusicManager>(true);
        if (clock && clock->analysisJsonFile != _analysed) clock->analysisJsonFile = _analysed;
        return;
    }
    if (!_job) {
        engine::Debug::Log("Song analysis: analysing " + _songPath);
        // The cache entry is written on the worker: its disk flushes never hold a frame.
        _job = std::make_unique<engine::analysis::AnalysisJob>(
            _songPath, [cache = _cache.get(), song = _songPath](const std::string& json) {
                std::string error;
                return cache->Write(song, json, error) ? std::string() : error;
            });
    }
    if (_waitForAnalysis) {
        // Nobody watches a headless run's frames, and its virtual clock must not run ahead of the
        // worker: the run waits here, so that it repeats frame for frame.
        while (!_job->Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FinishAnalysis(world);
        return;
    }
    HoldGame(world);
    auto* panel = game::UIManager::Instance().GetPanel<game::LoadingPanel>("LoadingPanel");
    if (panel) panel->SetProgress(_job->Progress());
    if (_job->Done()) FinishAnalysis(world);
}

void SongOverride::HoldGame(engine::World& world) {
    if (!_held) {
        if (auto* entry = world.FindObjectOfType<game::GameManager>(true)) {
            // Held before its first frame: its start (the song, the path) waits for the analysis.
            entry->SetEnabled(false);
            _held = engine::Handle<game::GameManager>(entry);
        }
    }
    if (_panelAsked) return;
    _panelAsked = true;
    const std::string name = fs::path(_songPath).stem().string();
    game::UIManager::Instance().ShowPanel<game::LoadingPanel>(
        "LoadingPanel", game::UIManager::UIM_layer::System,
        [this, name](game::LoadingPanel* panel) {
            panel->SetSong(name);
            panel->SetProgress(_job ? _job->Progress() : 0.0);
            panel->onCancel = [this] { _cancelAsked = true; };
        },
        "UI/");
}

void SongOverride::FinishAnalysis(engine::World& world) {
    engine::analysis::AnalysisOutcome outcome = _job->TakeOutcome();
    std::string json = _job->Json();
    const std::string keepError = _job->KeepError();
    _job.reset();
    game::UIManager::Instance().HidePanel("LoadingPanel");
    _panelAsked = false;
    if (!outcome.Ok()) {
        // Reported once, by the runner, which stops with it; nothing of the game scene starts.
        _state->fatal = outcome.error;
        if (auto* entry = world.FindObjectOfType<game::GameManager>(true)) entry->SetEnabled(false);
        _held = {};
        return;
    }
    if (!outcome.warning.empty()) engine::Debug::LogWarning("Song analysis: " + outcome.warning);
    auto asset = std::make_shared<engine::TextAsset>();
    asset->name = "analysis";
    asset->text = std::move(json);
    engine::Debug::Log("Song analysis: " + std::to_string(outcome.result->beats.size()) + " beats at " +
                       engine::FormatFixed(outcome.result->tempo, 1) + " BPM");
    if (!keepError.empty()) _cache->WarnOnce(keepError);
    _analysed = asset;
    if (world.activeScene().name != "Game") return;
    if (auto* clock = world.FindObjectOfType<game::AdvancedMusicManager>(true))
        clock->analysisJsonFile = _analysed;
    if (game::GameManager* entry = _held.Get()) entry->SetEnabled(true);
    _held = {};
}

void SongOverride::CancelAnalysis(engine::World& world) {
    _cancelAsked = false;
    _job.reset();  // stops the worker within one block and waits for it
    game::UIManager::Instance().HidePanel("LoadingPanel");
    _panelAsked = false;
    _held = {};
    engine::Debug::Log("Song analysis: cancelled");
    if (!_cameFrom.empty()) {
        world.LoadScene(_cameFrom);
    } else {
        world.LoadScene(0);
    }
}

}  // namespace app
