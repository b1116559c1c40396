#pragma once
// The one run loop of the game, over any Host (see App/Host.h for the order of its calls).
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "App/Host.h"
#include "App/Options.h"
#include "App/RunCommon.h"
#include "Engine/core/World.h"

namespace app {

class PlayWatcher;
class SongOverride;

// One run: boot, frames, summary. RunGame drives it in a loop; a host whose platform calls back
// each frame drives it from those callbacks.
class GameRun {
public:
    // `processStart` is when the program began, for the start-to-first-frame line in the log.
    GameRun(Host& host, Options options, std::filesystem::path assets,
            std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now());
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Data folder, log, host, game. False when the run cannot start; exitCode() then says how.
    bool Boot();
    // Runs one frame when the run goes on; false once it has ended (its length, the outcome's
    // aftermath on a virtual clock, the player closing the game, or a fatal error).
    bool Frame();
    // Prints the summary line and returns the exit code.
    int Finish();

    int exitCode() const { return _exitCode; }
    long long frames() const { return _frames; }
    engine::World& world() { return _world; }

private:
    bool Ended();
    void DeliverScripted(double now);
    void TakeScreenshots();
    void Fail(int code, const std::string& message);

    Host& _host;
    Options _options;
    std::filesystem::path _assets;
    std::chrono::steady_clock::time_point _processStart;
    std::chrono::steady_clock::time_point _bootStart;
    std::chrono::steady_clock::time_point _lastLogFlush;
    engine::World _world;
    engine::WorldScope _scope;
    std::unique_ptr<LogFile> _logFile;
    PlayWatcher* _watcher = nullptr;
    SongOverride* _song = nullptr;
    size_t _nextClick = 0, _nextKey = 0, _nextShot = 0;
    long long _frames = 0;
    int _exitCode = 0;
    bool _booted = false;
    bool _outputLost = false;  // a screenshot, the log or saved data could not be written
};

// Boots and plays until the run ends; returns the exit code (0; 1 no window, or a screenshot,
// the log, the scores or the settings not written; 2 bad input).
int RunGame(Host& host, const Options& options, const std::filesystem::path& assets,
            std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now());

}  // namespace app
