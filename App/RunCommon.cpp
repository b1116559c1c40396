/*
 * Helpers around a run: they tap a button for a script, route the log and format the lines printed
 * at the end. RouteLog picks the log's destination at boot and may create a LogFile, which buffers
 * messages from a sink on the world's log. That file takes its final name only in Finish, so the
 * run must end through Finish to learn of a lost log. The summary functions only read state and
 * return text.
 */
#include "App/RunCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "App/PlayWatcher.h"
#include "Engine/input/Input.h"
#include "Engine/persist/Application.h"
#include "Engine/persist/AtomicWrite.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"

namespace app {

bool ClickButtonByName(engine::World& world, const std::string& name, double time) {
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
        if (b->gameObject()->name != name) continue;
        auto centre = engine::UIService::ScreenCenterOf(*b->gameObject());
        // A button without a screen centre is passed over, so a later one of the same name can
        // still take the tap.
        if (!centre) continue;
        auto& input = world.Get<engine::InputState>();
        input.OnPointerButton(0, true, *centre, time);
        // The release carries the press's time, so the tap has no length on the input clock.
        input.OnPointerButton(0, false, *centre, time);
        return true;
    }
    world.log().Write(engine::LogLevel::Warning, "--click: no active button named '" + name + "'");
    return false;
}

// The world must outlive this object, which keeps a reference to it and removes its sink from the
// world's log in Finish.
LogFile::LogFile(engine::World& world, const std::string& path) : _world(world), _path(path) {
    namespace aw = engine::atomic_write;
    struct stat st {};
    // stat follows links, so a link to a device counts as one. A path that does not exist yet
    // fails stat and takes the temporary file.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // `_temp` stays empty on this branch, which is how Finish knows there is nothing to sync,
        // rename or delete.
        _fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        std::string error;
        _fd = aw::CreateUniqueTemp(_path, aw::kShared, _temp, error);
    }
    if (_fd < 0) return;
    // The sink captures `this`, so it has to be removed before the object goes.
    _sink = world.log().AddSink([this](const engine::LogRecord& r) {
        if (_errno) return;  // the log is already lost; Finish says so
        _pending += r.message;
        _pending += '\n';
        if (_pending.size() >= 64 * 1024) Flush();
    });
}

void LogFile::Flush() {
    // The first error sticks and stops later writes. EIO stands in when errno is 0, since 0 in
    // `_errno` means no failure.
    if (_errno == 0 && !engine::atomic_write::WriteAll(_fd, _pending)) _errno = errno ? errno : EIO;
    // Cleared after a failure too, so a lost log does not keep growing in memory.
    _pending.clear();
}

bool LogFile::Finish(std::string& error) {
    // Also the way out for a second call, such as the destructor's after an explicit Finish; the
    // outcome is reported by the first call only.
    if (_fd < 0) return true;
    // The sink goes before the last flush, so no message can arrive after it or reach a closed
    // descriptor.
    if (_sink) _world.log().RemoveSink(_sink);
    _sink = 0;
    Flush();
    // The data is synced before the rename, so the final name does not come to stand for contents
    // still unwritten. Pipes and devices are left out because fsync can fail on them.
    if (_errno == 0 && !_temp.empty() && ::fsync(_fd) != 0) _errno = errno;
    // close can report a late write error; it counts only if no earlier one is held.
    if (::close(_fd) != 0 && _errno == 0) _errno = errno;
    _fd = -1;
    if (_errno != 0) {
        error = "the log file '" + _path.string() + "' could not be written whole (" + std::strerror(_errno) +
                ")";
        // Only the temporary file is removed, so a log already at `_path` from an earlier run
        // stays as it was.
        if (!_temp.empty()) {
            ::unlink(_temp.c_str());
            error += "; none was left";
        }
        return false;
    }
    if (_temp.empty()) return true;
    if (!engine::atomic_write::PlainRename(_temp, _path, error)) {
        ::unlink(_temp.c_str());
        return false;
    }
    return true;
}

LogFile::~LogFile() {
    std::string ignored;
    Finish(ignored);
}

bool RouteLog(engine::World& world, const Options& options, std::unique_ptr<LogFile>& file) {
    // `file` stays null on this path, so callers must test it before calling Finish.
    if (!options.logPath && options.headless) {
        world.log().echoToConsole = true;
        // A headless run writes hundreds of lines a second of play: they go out in blocks
        // (GameRun flushes them every tenth of a second of wall time, and before its summary)
        // rather than one system call a line. Warnings and errors still go out at once.
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
        world.log().flushEachWarning = true;
        return true;
    }
    // A window run keeps the whole log in the data folder and tells the terminal only what
    // needs a look: warnings and errors.
    const std::string path = options.logPath ? *options.logPath : WindowLogPath();
    // With --log the file alone gets the messages, and --verbose is not consulted.
    if (!options.logPath) {
        if (options.verbose)
            world.log().echoToConsole = true;
        else
            world.log().AddSink([](const engine::LogRecord& r) {
                if (r.level != engine::LogLevel::Info)
                    std::cerr << "[" << engine::LogLevelName(r.level) << "] " << r.message << "\n";
            });
    }
    file = std::make_unique<LogFile>(world, path);
    if (file->ok()) return true;
    std::cerr << "tamsine: cannot write the log file '" << *options.logPath << "'\n";
    return false;
}

// Boot sets the data path before it calls RouteLog, and this depends on that order.
std::string WindowLogPath() {
    return engine::Application::persistentDataPath() + "/tamsine.log";
}

std::string SummaryLine(const PlayWatcher& watcher, long long frames, double virtualSeconds,
                        double wallSeconds) {
    char buf[256];
    // 10800 frames at 60 fps are 180 virtual seconds; over 0.07 s of wall time that prints as
    // 2571x. A wall time of zero gives 0x instead of a division by zero.
    double speed = wallSeconds > 0 ? virtualSeconds / wallSeconds : 0;
    std::snprintf(
        buf, sizeof buf, "summary: outcome=%s score=%d misses=%d frames=%lld wall=%.2fs speed=%.0fx",
        watcher.outcomeName(), watcher.score(), watcher.misses(), frames, wallSeconds, std::round(speed));
    return buf;
}

}  // namespace app

namespace app {

std::string TimingSummary(engine::World& world) {
    auto& session = world.Get<game::TimingSession>();
    // Without a finished play a default tally is printed, so the line keeps its shape.
    const game::TimingStats stats = session.lastPlay.value_or(game::TimingStats{});
    char buf[256];
    // The errors are held in seconds and printed in milliseconds with a sign on the mean: 0.0031
    // becomes +3.1ms.
    std::snprintf(buf, sizeof buf,
                  "judge=%s accuracy=%.1f perfect=%d good=%d ok=%d miss=%d stray=%d maxcombo=%d mean=%+.1fms "
                  "sd=%.1fms",
                  std::string(game::JudgeModeName(session.mode())).c_str(), stats.accuracy(), stats.perfect,
                  stats.good, stats.ok, stats.miss, stats.stray, stats.maxCombo, stats.meanError() * 1000.0,
                  stats.sdError() * 1000.0);
    return buf;
}

std::string SuggestedOffsetLine(engine::World& world) {
    auto& session = world.Get<game::TimingSession>();
    // GameRun::Finish prints no line for an empty result.
    if (!session.suggestedOffsetMs) return {};
    char buf[200];
    // snprintf cuts the text to the buffer if `suggestedFrom` is long.
    std::snprintf(buf, sizeof buf, "suggested offset: %+d ms (now %+d ms; from %s)",
                  *session.suggestedOffsetMs, session.offsetMs(), session.suggestedFrom.c_str());
    return buf;
}

}  // namespace app
