#include "App/RunCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

#include "App/PlayWatcher.h"
#include "Engine/input/Input.h"
#include "Engine/persist/AtomicWrite.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"

namespace app {

bool ClickButtonByName(engine::World& world, const std::string& name) {
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
        if (b->gameObject()->name != name) continue;
        auto centre = engine::UIService::ScreenCenterOf(*b->gameObject());
        if (!centre) continue;
        auto& input = world.Get<engine::InputState>();
        input.OnPointerButton(0, true, *centre);
        input.OnPointerButton(0, false, *centre);
        return true;
    }
    world.log().Write(engine::LogLevel::Warning, "--click: no active button named '" + name + "'");
    return false;
}

LogFile::LogFile(engine::World& world, const std::string& path) : _world(world), _path(path) {
    namespace aw = engine::atomic_write;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        _fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        std::string error;
        _fd = aw::CreateUniqueTemp(_path, aw::kShared, _temp, error);
    }
    if (_fd < 0) return;
    _sink = world.log().AddSink([this](const engine::LogRecord& r) {
        if (_errno) return;  // the log is already lost; Finish says so
        _pending += r.message;
        _pending += '\n';
        if (_pending.size() >= 64 * 1024) Flush();
    });
}

void LogFile::Flush() {
    if (_errno == 0 && !engine::atomic_write::WriteAll(_fd, _pending)) _errno = errno ? errno : EIO;
    _pending.clear();
}

bool LogFile::Finish(std::string& error) {
    if (_fd < 0) return true;
    if (_sink) _world.log().RemoveSink(_sink);
    _sink = 0;
    Flush();
    if (_errno == 0 && !_temp.empty() && ::fsync(_fd) != 0) _errno = errno;
    if (::close(_fd) != 0 && _errno == 0) _errno = errno;
    _fd = -1;
    if (_errno != 0) {
        error = "the log file '" + _path.string() + "' could not be written whole (" + std::strerror(_errno) +
                ")";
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
    if (!options.logPath) {
        world.log().echoToConsole = true;
        return true;
    }
    file = std::make_unique<LogFile>(world, *options.logPath);
    if (file->ok()) return true;
    std::cerr << "tamsine: cannot write the log file '" << *options.logPath << "'\n";
    return false;
}

std::string SummaryLine(const PlayWatcher& watcher, long long frames, double virtualSeconds,
                        double wallSeconds) {
    char buf[256];
    double speed = wallSeconds > 0 ? virtualSeconds / wallSeconds : 0;
    std::snprintf(
        buf, sizeof buf, "summary: outcome=%s score=%d misses=%d frames=%lld wall=%.2fs speed=%.0fx",
        watcher.outcomeName(), watcher.score(), watcher.misses(), frames, wallSeconds, std::round(speed));
    return buf;
}

}  // namespace app
