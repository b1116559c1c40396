#include "App/SongOverride.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "Engine/analysis/BeatAnalysis.h"
#include "Engine/assets/OverlayFiles.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/core/Format.h"
#include "Engine/core/ReadStream.h"
#include "Engine/core/World.h"
#include "Engine/persist/Application.h"
#include "Engine/persist/PersistentFiles.h"
#include "Game/AnalysisParser.h"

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

// The analysis of `song`: from the cache when it holds one for the file's content, else made now
// and cached. Nothing (with `fatal` set and an error line) when the song cannot be analysed.
std::optional<std::string> AnalyseSong(const std::string& song, std::string& fatal) {
    namespace an = engine::analysis;
    std::string analysisText;
    auto hash = an::ContentHash(song);
    fs::path cache;
    const std::string dataFolder = engine::Application::persistentDataPath();
    if (hash && !dataFolder.empty()) {
        cache = fs::path(dataFolder) / "analysis" / (*hash + ".json");
        if (ReadFile(cache, analysisText)) {
            // A damaged entry (a cut file, a full disk) is analysed again rather than played.
            const game::AnalysisParse cached = game::ParseMusicAnalysis(analysisText);
            if (cached.result) {
                engine::Debug::Log("Song analysis: using the cached analysis " + cache.string());
                return analysisText;
            }
            engine::Debug::LogWarning("Song analysis: the cached analysis " + cache.string() +
                                      " is damaged (" + cached.error + "); analysing again");
        }
    }
    engine::Debug::Log("Song analysis: analysing " + song);
    int lastTenth = -1;
    an::AnalysisOutcome outcome = an::AnalyzeFile(song, [&](double f) {
        int tenth = static_cast<int>(f * 10);
        if (tenth == lastTenth) return;
        lastTenth = tenth;
        engine::Debug::Log("Song analysis: " + std::to_string(tenth * 10) + "%");
    });
    if (!outcome.Ok()) {
        fatal = "cannot analyse the song '" + song + "': " + outcome.error;
        engine::Debug::LogError(fatal);
        return std::nullopt;
    }
    analysisText = an::ToJson(*outcome.result);
    engine::Debug::Log("Song analysis: " + std::to_string(outcome.result->beats.size()) + " beats at " +
                       engine::FormatFixed(outcome.result->tempo, 1) + " BPM");
    if (!cache.empty()) {
        std::string err;
        if (!engine::PersistentFiles::WriteAllText(cache, analysisText, &err))
            engine::Debug::LogWarning("Song analysis: cannot cache it: " + err);
    }
    return analysisText;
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
        overlay->MapMadeText(
            base + ".json",
            [state = _state, song = *options.songPath] { return AnalyseSong(song, state->fatal); },
            "the analysis of " + *options.songPath);
    }
    overlay->Hide(base + ".txt");
    _world.Get<engine::ResourceStore>().SetFiles(std::move(overlay));
    return true;
}

}  // namespace app
