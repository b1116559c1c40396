#include "App/SongOverride.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/analysis/BeatAnalysis.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/core/Format.h"
#include "Engine/core/ReadStream.h"
#include "Engine/core/World.h"
#include "Engine/persist/Application.h"
#include "Engine/persist/PersistentFiles.h"
#include "Game/AdvancedMusicManager.h"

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

bool SongOverride::Prepare(const Options& options, std::string& error) {
    if (options.analysisPath) {
        std::string text;
        std::error_code ec;
        if (!fs::is_regular_file(*options.analysisPath, ec) || !ReadFile(*options.analysisPath, text)) {
            error = "cannot read the analysis file '" + *options.analysisPath + "'";
            return false;
        }
        _analysisText = std::move(text);
    }
    if (options.songPath) {
        auto stream = engine::OpenFileStream(*options.songPath);
        if (!stream) {
            error = "cannot read the song file '" + *options.songPath + "'";
            return false;
        }
        fs::path p(*options.songPath);
        _clip = engine::LoadAudioClip(std::move(stream), p.stem().string());
        if (!_clip || _clip->length() <= 0) {
            error = "cannot decode the song file '" + *options.songPath + "'";
            return false;
        }
        _songPath = *options.songPath;
    }
    return true;
}

bool SongOverride::AnalyseSong(std::string& analysisText) {
    namespace an = engine::analysis;
    auto hash = an::ContentHash(*_songPath);
    fs::path cache;
    if (hash) {
        cache = fs::path(engine::Application::persistentDataPath()) / "analysis" / (*hash + ".json");
        if (ReadFile(cache, analysisText)) {
            engine::Debug::Log("Song analysis: using the cached analysis " + cache.string());
            return true;
        }
    }
    engine::Debug::Log("Song analysis: analysing " + *_songPath);
    int lastTenth = -1;
    an::AnalysisOutcome outcome = an::AnalyzeFile(*_songPath, [&](double f) {
        int tenth = static_cast<int>(f * 10);
        if (tenth == lastTenth) return;
        lastTenth = tenth;
        engine::Debug::Log("Song analysis: " + std::to_string(tenth * 10) + "%");
    });
    if (!outcome.Ok()) {
        _fatal = "cannot analyse the song '" + *_songPath + "': " + outcome.error;
        engine::Debug::LogError(_fatal);
        return false;
    }
    analysisText = an::ToJson(*outcome.result);
    engine::Debug::Log("Song analysis: " + std::to_string(outcome.result->beats.size()) + " beats at " +
                       engine::FormatFixed(outcome.result->tempo, 1) + " BPM");
    if (!cache.empty()) {
        std::error_code ec;
        fs::create_directories(cache.parent_path(), ec);
        std::string err;
        if (!engine::PersistentFiles::WriteAllText(cache, analysisText, &err))
            engine::Debug::LogWarning("Song analysis: cannot cache it: " + err);
    }
    return true;
}

void SongOverride::OnEndFrame(engine::World& world) {
    if (_patched || world.activeScene().name != "Game") return;
    auto* clock = world.FindObjectOfType<game::AdvancedMusicManager>(true);
    if (!clock) return;
    _patched = engine::Handle<game::AdvancedMusicManager>(clock);
    if (_songPath && !_analysisText) {
        std::string text;
        if (!AnalyseSong(text)) return;
        _analysisText = std::move(text);
    }
    if (_analysisText) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->name = "analysis";
        asset->text = *_analysisText;
        clock->analysisJsonFile = asset;
    }
    if (_clip) {
        engine::AudioSource* source = clock->audioSource.Get();
        if (!source) source = clock->GetComponent<engine::AudioSource>();
        if (source) source->clip = _clip;
    }
}

}  // namespace app
