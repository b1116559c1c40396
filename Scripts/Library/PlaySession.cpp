/*
 * Carries a song from choice to filed result. Choose prepares clip and analysis, or starts a
 * worker job whose outcome OnEndFrame collects through FinishPreparing. OnEndFrame also notices a
 * new game scene by `_applied` being empty, hands its clock the prepared data and arms the run.
 * OnLateUpdate then watches that run and calls Record when it ends, with `_runOver` keeping it
 * from being filed twice.
 */
#include "Library/PlaySession.h"

#include <filesystem>

#include "Engine/analysis/AnalysisJob.h"
#include "Engine/analysis/BeatAnalysis.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/core/ReadStream.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Game/AdvancedMusicManager.h"
#include "Library/BestScores.h"
#include "Library/SettingsStore.h"
#include "Library/SongKey.h"
#include "Library/SongLibrary.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Panels of a run that live on the UI root and would outlast the scene.
constexpr const char* kRunPanels[] = {"StopPanel",     "FailPanel",       "ResultsPanel",
                                      "SettingsPanel", "SongSelectPanel", "CountdownPanel"};

}  // namespace

PlaySession::~PlaySession() = default;

float PlaySession::progress() const {
    return _job ? static_cast<float>(_job->Progress()) : 0.0f;
}

void PlaySession::CancelPreparing() {
    if (!_job) return;
    _job.reset();  // cancels and waits for the worker
    // With the job gone, only a non-empty error keeps ready() false; otherwise a song without
    // analysis would count as playable.
    _error = "cancelled";
}

std::string PlaySession::Mode() {
    // The run's own mode (the command line may have set it), else the stored one.
    engine::World* world = engine::World::Current();
    TimingSession* timing = world ? world->Find<TimingSession>() : nullptr;
    return std::string(JudgeModeName(timing ? timing->mode() : LoadJudgeMode()));
}

bool PlaySession::Choose(size_t index) {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    SongLibrary& library = world->Get<SongLibrary>();
    // A refused entry leaves the previous song, clip and job in place; only the error changes,
    // which is enough to make ready() false.
    if (!library.Recheck(index)) {
        const SongEntry* e = library.At(index);
        _error = e ? e->reason : "no such song";
        return false;
    }
    const SongEntry& entry = *library.At(index);
    // The old job goes before the song changes, so its outcome cannot be taken for the new song's.
    _job.reset();
    _song = entry;
    _error.clear();
    _analysisText.reset();
    _clip.reset();
    // The built-in song needs neither clip nor analysis from here: Apply returns early for it.
    if (entry.builtIn) return true;
    if (_song.key.empty()) _song.key = SongCacheKey(_song.path).value_or("");
    if (_song.key.empty()) {
        _error = "the file cannot be read";
        return false;
    }
    // The clip is decoded here, on the main thread, where its errors can be logged.
    auto stream = engine::OpenFileStream(_song.path);
    _clip = stream ? engine::LoadAudioClip(std::move(stream), fs::path(_song.path).stem().string()) : nullptr;
    if (!_clip || _clip->length() <= 0) {
        _clip.reset();
        _error = "the file cannot be decoded";
        return false;
    }
    if (_cache.find)
        if (auto text = _cache.find(_song.path)) {
            _analysisText = std::move(*text);
            return true;
        }
    engine::Debug::Log("Song analysis: analysing " + _song.path);
    engine::analysis::KeepAnalysis keep;
    // The callback runs on the worker, so it captures copies of the store function and the path
    // instead of reaching into the session. Without a store it stays empty.
    if (_cache.store)
        keep = [store = _cache.store, song = _song.path](const std::string& json) {
            return store(song, json);
        };
    _job = std::make_unique<engine::analysis::AnalysisJob>(_song.path, std::move(keep));
    return true;
}

void PlaySession::UseCommandLineSong(const std::string& path) {
    _song = SongEntry{};
    _song.path = path;
    _song.title = fs::path(path).stem().string();
    // When no key can be made, the path stands in, so the scores are still filed under something
    // specific to this file.
    _song.key = SongCacheKey(path).value_or(path);
    _song.state = SongState::Ready;
}

void PlaySession::FinishPreparing(engine::World& world) {
    // Outcome, text and store error are all taken out before the reset destroys the job that holds
    // them.
    engine::analysis::AnalysisOutcome outcome = _job->TakeOutcome();
    std::string json = _job->Json();
    const std::string keepError = _job->KeepError();
    _job.reset();
    if (!outcome.Ok()) {
        _error = "cannot analyse the song: " + outcome.error;
        engine::Debug::LogError("Song analysis: " + _error);
        return;
    }
    _analysisText = std::move(json);
    // A failed store is only reported: the text is already in memory, so the song can still be
    // played.
    if (!keepError.empty() && _cache.warn) _cache.warn(keepError);
    auto& library = world.Get<SongLibrary>();
    // The list may not hold this path, which a negative index tells; then there is no entry to
    // give the tempo to.
    if (int i = library.IndexOf(_song.path); i >= 0)
        library.SetTempo(static_cast<size_t>(i), static_cast<float>(outcome.result->tempo));
    engine::Debug::Log("Song analysis: done for " + _song.path);
}

void PlaySession::LeaveRun() {
    for (const char* panel : kRunPanels)
        UIManager::Instance().HidePanel(panel);
}

void PlaySession::Retry() {
    LeaveRun();
    SceneManager::LoadScene("Game");
}

void PlaySession::Apply(AdvancedMusicManager& clock) {
    // Unless both analysis and clip are present, the clock keeps what it already has; one without
    // the other would pair a song with the wrong beats.
    if (_song.builtIn || !_analysisText || !_clip) return;
    auto asset = std::make_shared<engine::TextAsset>();
    asset->name = "analysis";
    // The asset gets its own copy of the text, so the session's stays for the next retry.
    asset->text = *_analysisText;
    clock.analysisJsonFile = asset;
    engine::AudioSource* source = clock.audioSource.Get();
    if (!source) source = clock.GetComponent<engine::AudioSource>();
    if (source) source->clip = _clip;
}

void PlaySession::OnEndFrame(engine::World& world) {
    // Comes before the scene test, so an analysis is finished in whichever scene is active, the
    // title included.
    if (_job && _job->Done()) FinishPreparing(world);
    // While the handle still holds a clock, this run has been set up. Once a reload destroys that
    // clock the handle is empty and the next one is picked up.
    if (_applied || world.activeScene().name != "Game") return;
    auto* clock = world.FindObjectOfType<AdvancedMusicManager>(true);
    if (!clock) return;
    // A new run: the game scene has just loaded and its first frame is still to come.
    _applied = engine::Handle<AdvancedMusicManager>(clock);
    _runOver = false;
    // The tally of the run before must not stand for this one.
    if (auto* timing = world.Find<TimingSession>()) timing->lastPlay.reset();
    Apply(*clock);
    // The song follows the music volume, whichever scene file made its source.
    engine::AudioSource* source = clock->audioSource.Get();
    if (!source) source = clock->GetComponent<engine::AudioSource>();
    if (source) source->group = engine::AudioGroup::Music;
}

void PlaySession::OnLateUpdate(engine::World& world) {
    if (!_applied || world.activeScene().name != "Game") return;
    // R restarts the run from the game, the pause, fail and win panels and the results alike.
    const auto& input = world.Get<engine::InputState>();
    // A press during a pending scene load is ignored, so repeated presses do not queue further
    // loads.
    if ((input.GetKeyDown("r") || input.GetKeyDown("gamepad x")) && !world.sceneLoadPending()) {
        Retry();
        return;
    }
    // Placed after the restart check so that R still works once the run is over.
    if (_runOver) return;
    LineGenerator* line = LineGenerator::Instance();
    if (!line) return;
    const PlayOutcome outcome = line->playOutcome();
    if (outcome == PlayOutcome::Refused) {
        // Nothing was played: a refused analysis files no run and no score.
        _runOver = true;
        return;
    }
    if (outcome != PlayOutcome::Running) Record(outcome == PlayOutcome::Won);
}

// The caller must have checked that `lastPlay` holds a value; it is dereferenced at once.
void PlaySession::TakeTally(TimingSession& timing, RunResult& r) {
    const TimingStats& t = *timing.lastPlay;
    r.maxCombo = t.maxCombo;
    r.stray = t.stray;
    r.offsetMs = timing.offsetMs();
    r.hitErrorsMs.reserve(t.errors.size());
    // Seconds become milliseconds: an error of 0.025 is stored as 25.
    for (double e : t.errors)
        r.hitErrorsMs.push_back(static_cast<float>(e * 1000.0));
    // In other modes the hit count that Record took from the score stands.
    if (timing.mode() != JudgeMode::Precise) return;
    // The grades decide the run: points stand for accuracy, struck targets for hits.
    r.gradeNames.clear();
    for (Grade g : {Grade::Perfect, Grade::Good, Grade::Ok, Grade::Miss})
        r.gradeNames.emplace_back(GradeWord(g));
    r.gradeCounts = {t.perfect, t.good, t.ok, t.miss};
    // For example, 40 perfect, 10 good, 5 OK and 3 missed give 55 hits.
    r.hits = t.perfect + t.good + t.ok;
    // The tally's accuracy is a percentage and the result wants a share: 96.5 becomes 0.965.
    r.judgeAccuracy = static_cast<float>(t.accuracy() / 100.0);
    r.suggestedOffsetMs = timing.suggestedOffsetMs;
}

void PlaySession::Record(bool won) {
    // Set first, so the next OnLateUpdate does not file the same run again.
    _runOver = true;
    LineGenerator* line = LineGenerator::Instance();
    const PlayState state = line ? line->playState() : PlayState{};
    RunResult r;
    r.songKey = _song.key;
    r.songTitle = _song.title;
    r.difficulty = _difficulty;
    r.mode = Mode();
    r.won = won;
    r.score = state.score;
    r.misses = state.misses;
    // Every point is one struck obstacle, cleared gap or dash in time.
    r.hits = r.score;
    // Must come before Submit, which reads the accuracy, combo and rank from `r`.
    if (TimingSession* timing = engine::World::Current()->Find<TimingSession>(); timing && timing->lastPlay)
        TakeTally(*timing, r);
    auto& best = engine::World::Current()->Get<BestScores>();
    // The old score is copied out before Submit, which may overwrite the very record this pointer
    // leads to.
    const ScoreRecord* before = best.Best(r.songKey, r.difficulty, r.mode);
    _previousBest = before ? std::optional<int32_t>(before->score) : std::nullopt;
    _lastNewBest = best.Submit(r);
    _lastRun = r;
    engine::Debug::Log("Run over: " + std::string(won ? "won" : "failed") + ", score " +
                       std::to_string(r.score) + (_lastNewBest ? " (new best)" : ""));
}

}  // namespace game
