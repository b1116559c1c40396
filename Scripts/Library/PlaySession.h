#pragma once
// The song being played and what its runs leave behind. It keeps the chosen song, difficulty
// and the song's analysis and decoded clip, hands them to the music clock whenever the game
// scene loads (so a retry reuses them: nothing is analysed or decoded twice), watches each run
// to its end, and files the result with the best scores.
//
//     auto& session = world.Get<PlaySession>();
//     session.Choose(index);          // from the song list; analyses on a worker when needed
//     ... session.ready() ...         // then load "Game"
//     session.Retry();                // the same song and difficulty again, at once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/analysis/AnalysisJob.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"
#include "Library/RunResult.h"
#include "Library/SongEntry.h"

namespace engine {
class AudioClip;
}

namespace game {

class AdvancedMusicManager;
class TimingSession;

class PlaySession : public engine::Service {
public:
    ~PlaySession() override;

    // Chooses entry `index` of the song list: the built-in song at once, a file from its cached
    // analysis or after analysing it on a worker. False (with the reason in error()) when the
    // entry cannot be played.
    bool Choose(size_t index);
    // A song file given on the command line: its key is used for the best scores; the song
    // itself reaches the game by the command line's own way.
    void UseCommandLineSong(const std::string& path);
    void SetDifficulty(std::string difficulty) { _difficulty = std::move(difficulty); }
    const std::string& difficulty() const { return _difficulty; }

    // Where analyses are kept between runs; the program sets it (without one, every new song is
    // analysed when chosen).
    struct AnalysisCache {
        std::function<std::optional<std::string>(const std::filesystem::path& song)> find;
        // Keeps a new analysis. Called on the analysis worker, beside the frame loop (its disk
        // flushes never hold a frame), so it must not log: returns why it could not, or "".
        std::function<std::string(const std::filesystem::path& song, const std::string& analysisText)> store;
        // Reports what a failed store returned, on the main thread.
        std::function<void(const std::string& error)> warn;
    };
    void SetAnalysisCache(AnalysisCache cache) { _cache = std::move(cache); }

    // True while a chosen song is being analysed; progress in 0..1.
    bool preparing() const { return _job != nullptr; }
    float progress() const;
    // Stops the analysis under way; the song stays unchosen.
    void CancelPreparing();
    // True when the chosen song can be played (the built-in one always can).
    bool ready() const { return !preparing() && _error.empty(); }
    const std::string& error() const { return _error; }
    const SongEntry& song() const { return _song; }

    // Restarts the run: closes the run's panels and loads the game scene again, without the
    // title's cover animation.
    void Retry();
    // Closes the run's panels (pause, fail, results, settings, song list) before a scene change.
    void LeaveRun();
    // Set by a way back from the game to the song list: the list opens once the title loads.
    bool openSongsOnTitle = false;

    // The last finished run; empty until a run has ended in this process.
    const std::optional<RunResult>& lastRun() const { return _lastRun; }
    bool lastRunWasNewBest() const { return _lastNewBest; }
    // The best score before the last run, for "new best" comparisons on the results screen.
    std::optional<int32_t> previousBest() const { return _previousBest; }

    void OnLateUpdate(engine::World& world) override;
    void OnEndFrame(engine::World& world) override;

    // The judgement mode the run is filed under.
    static std::string Mode();

private:
    void FinishPreparing(engine::World& world);
    void Apply(AdvancedMusicManager& clock);
    void Record(bool won);
    // The judge's tally of the run just ended: grades, combo, timings, suggested offset.
    static void TakeTally(TimingSession& timing, RunResult& r);

    SongEntry _song = [] {
        SongEntry e;
        e.title = "Tamsine";
        e.key = kBuiltInSongKey;
        e.builtIn = true;
        e.state = SongState::Ready;
        return e;
    }();
    std::string _difficulty = "Normal";
    std::optional<std::string> _analysisText;
    std::shared_ptr<engine::AudioClip> _clip;
    std::string _error;

    AnalysisCache _cache;
    std::unique_ptr<engine::analysis::AnalysisJob> _job;

    engine::Handle<AdvancedMusicManager> _applied;  // the clock of the current run
    bool _runOver = false;
    std::optional<RunResult> _lastRun;
    bool _lastNewBest = false;
    std::optional<int32_t> _previousBest;
};

}  // namespace game
