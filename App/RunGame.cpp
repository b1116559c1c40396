#include "App/RunGame.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "App/GameBoot.h"
#include "App/PlayWatcher.h"
#include "App/SongOverride.h"
#include "Engine/input/Input.h"
#include "Engine/persist/Application.h"
#include "Engine/persist/PersistentFiles.h"
#include "Engine/persist/SaveFailures.h"
#include "Engine/render/RenderService.h"

namespace app {

namespace {
// Without --seconds, a run nobody watches ends this long after the win or fail panel appears,
// and at the latest after kLongest.
constexpr double kAfterOutcome = 3.0;
constexpr double kLongest = 600.0;
// Scripted times are compared with a little slack so that "at 0.5 s" lands on frame 30 at 60 fps.
constexpr double kSlack = 1e-9;

template <class T>
void SortByTime(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.at < b.at; });
}
}  // namespace

GameRun::GameRun(Host& host, Options options, std::filesystem::path assets,
                 std::chrono::steady_clock::time_point processStart)
    : _host(host),
      _options(std::move(options)),
      _assets(std::move(assets)),
      _processStart(processStart),
      _scope(_world) {
    SortByTime(_options.clicks);
    SortByTime(_options.keys);
    SortByTime(_options.screenshots);
}

GameRun::~GameRun() = default;

void GameRun::Fail(int code, const std::string& message) {
    std::cerr << "tamsine: " << message << "\n";
    _exitCode = code;
}

bool GameRun::Boot() {
    namespace fs = std::filesystem;
    const fs::path data = _options.dataPath ? fs::path(*_options.dataPath) : _host.DefaultDataFolder();
    if (!data.empty()) {
        std::string why;
        if (!engine::MakePrivateFolders(data, why)) {
            Fail(2, "cannot use the data folder '" + data.string() + "': " + why);
            return false;
        }
        engine::Application::SetPersistentDataPath(data);
    } else {
        // No per-user folder (HOME unset or not writable): said once, and nothing is saved,
        // rather than keeping the player's data in a folder that others can write.
        std::string why;
        const fs::path folder = engine::Application::UserDataFolder(why);
        if (folder.empty()) std::cerr << "tamsine: " << why << "; nothing will be saved\n";
        engine::Application::SetPersistentDataPath(folder);
    }
    if (!RouteLog(_world, _options, _logFile)) {
        _exitCode = 2;
        return false;
    }
    std::string error;
    _host.Prepare(_assets, _options.scene);
    if (!_host.Open(_world, error)) {
        Fail(1, error);
        return false;
    }
    _bootStart = std::chrono::steady_clock::now();
    _lastLogFlush = _bootStart;
    GameBootResult boot = BootGame(_world, _options, _assets);
    if (!boot.ok) {
        Fail(2, boot.error);
        return false;
    }
    _host.FirstSceneLoaded(_world);
    _watcher = &_world.Get<PlayWatcher>();
    _song = _world.Find<SongOverride>();
    _host.StartClock();
    _booted = true;
    return true;
}

bool GameRun::Ended() {
    const double now = _host.Now();
    if (_options.seconds) return now + kSlack >= *_options.seconds;
    if (_host.showsFrames()) return false;  // a player ends it by closing the game
    const std::optional<double> decided = _watcher->decidedAt();
    return (decided && now >= *decided + kAfterOutcome) || now >= kLongest;
}

void GameRun::DeliverScripted(double now) {
    // A scripted moment on the input clock: as far before this frame's poll as it is before now.
    const double poll = _world.Get<engine::InputState>().frameTime();
    auto inputTimeAt = [&](double at) { return poll - (now - at); };
    const auto& clicks = _options.clicks;
    while (_nextClick < clicks.size() && now + kSlack >= clicks[_nextClick].at) {
        // The press carries its scripted moment, whatever the frame rate.
        ClickButtonByName(_world, clicks[_nextClick].button, inputTimeAt(clicks[_nextClick].at));
        ++_nextClick;
    }
    // A tap of the key: down and up within the frame, seen as pressed by this frame's readers.
    const auto& keys = _options.keys;
    while (_nextKey < keys.size() && now + kSlack >= keys[_nextKey].at) {
        auto& input = _world.Get<engine::InputState>();
        const double at = inputTimeAt(keys[_nextKey].at);
        input.OnKey(keys[_nextKey].key, true, at);
        input.OnKey(keys[_nextKey].key, false, at);
        ++_nextKey;
    }
}

void GameRun::TakeScreenshots() {
    const auto& shots = _options.screenshots;
    while (_nextShot < shots.size() && _host.Now() + kSlack >= shots[_nextShot].at) {
        if (!_host.SaveScreenshot(_world, shots[_nextShot].path)) {
            std::cerr << "tamsine: cannot write the screenshot '" << shots[_nextShot].path << "'\n";
            _outputLost = true;
        }
        ++_nextShot;
    }
}

bool GameRun::Frame() {
    if (!_booted || Ended()) return false;
    const double now = _host.Now();
    if (!_host.PumpEvents(_world)) return false;
    DeliverScripted(now);
    if (std::optional<double> step = _host.fixedFrameStep(); step && !_host.showsFrames()) {
        // Only a frame that is shot needs its draw list.
        const auto& shots = _options.screenshots;
        _world.Get<engine::RenderService>().drawing =
            _nextShot < shots.size() && now + *step + kSlack >= shots[_nextShot].at;
    }
    _host.AdvanceFrame(_world);
    ++_frames;
    _host.Present(_world);
    if (_frames == 1 && _host.showsFrames()) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _processStart)
                .count();
        _world.log().Write(
            engine::LogLevel::Info,
            "First frame presented " + std::to_string(static_cast<int>(ms)) + " ms after start");
    }
    TakeScreenshots();
    if (!_host.showsFrames()) {
        // Log lines held in stderr's buffer reach a watcher within a tenth of a second.
        const auto wallNow = std::chrono::steady_clock::now();
        if (wallNow - _lastLogFlush >= std::chrono::milliseconds(100)) {
            std::fflush(stderr);
            _lastLogFlush = wallNow;
        }
    }
    if (_song && !_song->fatalError().empty()) {
        Fail(2, _song->fatalError());
        _booted = false;
        return false;
    }
    _host.WaitForNextFrame(_world);
    return true;
}

int GameRun::Finish() {
    if (!_watcher) return _exitCode;  // never booted: nothing to sum up
    if (_watcher->outcome() == game::PlayOutcome::Refused)
        Fail(2, "the song's analysis is refused: " + _watcher->refusedReason());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _bootStart).count();
    std::fflush(stderr);  // the log before the summary, where both go to one place
    std::cout << SummaryLine(*_watcher, _frames, _world.time().unscaledTime, wall) << " "
              << TimingSummary(_world) << std::endl;
    if (std::string offset = SuggestedOffsetLine(_world); !offset.empty()) std::cout << offset << std::endl;
    if (std::string error; _logFile && !_logFile->Finish(error)) {
        std::cerr << "tamsine: " << error << "\n";
        _outputLost = true;
    }
    // Scores or settings that could not be saved are lost to the player: said here, where a
    // player who ran the game from a terminal sees it, and the run fails like a lost screenshot.
    for (const std::string& reason : engine::FailedSaves(_world)) {
        std::cerr << "tamsine: not saved: " << reason << "\n";
        _outputLost = true;
    }
    // A screenshot asked for after the run's end was never taken: as lost as one not written.
    for (std::size_t i = _nextShot; i < _options.screenshots.size(); ++i) {
        std::cerr << "tamsine: the screenshot '" << _options.screenshots[i].path << "' at "
                  << _options.screenshots[i].at << " s was not taken: the run ended at "
                  << _world.time().unscaledTime << " s\n";
        _outputLost = true;
    }
    // A screenshot, the log or saved data not written is a failed run, if nothing worse happened.
    if (_outputLost && _exitCode == 0) _exitCode = 1;
    return _exitCode;
}

int RunGame(Host& host, const Options& options, const std::filesystem::path& assets,
            std::chrono::steady_clock::time_point processStart) {
    GameRun run(host, options, assets, processStart);
    if (!run.Boot()) return run.exitCode();
    while (run.Frame()) {
    }
    return run.Finish();
}

}  // namespace app
