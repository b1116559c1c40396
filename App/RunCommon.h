#pragma once
// What the headless runner and the window share: clicking a button by name, the log file,
// and the summary line.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "App/Options.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"

namespace app {

class PlayWatcher;

// Presses and releases the pointer on the centre of the first active button named `name`,
// through the input state, so the event system sees a real tap. False (with a warning line)
// when there is no such button.
// `time`: the moment of the press on the input clock (a scripted click's own moment).
bool ClickButtonByName(engine::World& world, const std::string& name,
                       double time = engine::InputState::kNoTime);

// Writes every log message, one per line, as logged, into a temporary file beside the named
// one, which becomes the log only when it is complete: a log that could not be written whole (a
// full disk) is reported by Finish and leaves no cut file behind. A device or pipe (/dev/null,
// /dev/stderr) is written into directly.
class LogFile {
public:
    LogFile(engine::World& world, const std::string& path);
    ~LogFile();  // finishes quietly if Finish was not called
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    bool ok() const { return _fd >= 0; }

    // Puts the whole log in place; false, with the reason, when any of it could not be written.
    bool Finish(std::string& error);

private:
    void Flush();

    engine::World& _world;
    std::filesystem::path _path;
    std::filesystem::path _temp;  // empty when writing into the file itself
    int _fd = -1;
    int _sink = 0;
    int _errno = 0;  // the first write error
    std::string _pending;
    std::string _openError;
};

// Sends the log where the options say: into the file of --log (held by `file`); a window run
// without it into WindowLogPath() with warnings and errors on the terminal (every line with
// --verbose); a headless run without it to the console. False, with a message on stderr, when
// that file cannot be written.
bool RouteLog(engine::World& world, const Options& options, std::unique_ptr<LogFile>& file);
// Where a window run without --log keeps its log: "tamsine.log" in the data folder.
std::string WindowLogPath();

// "summary: outcome=won score=57 misses=3 frames=10800 wall=0.07s speed=2571x"
std::string SummaryLine(const PlayWatcher& watcher, long long frames, double virtualSeconds,
                        double wallSeconds);

// What the summary line appends about timing: "judge=precise accuracy=98.7 perfect=120 good=10
// ok=2 miss=1 stray=0 maxcombo=80 mean=+3.1ms sd=12.0ms" (the last play's tally).
std::string TimingSummary(engine::World& world);
// "suggested offset: +12 ms ..." after a play that suggests one, else empty.
std::string SuggestedOffsetLine(engine::World& world);

}  // namespace app
