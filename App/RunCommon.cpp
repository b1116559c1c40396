#include "App/RunCommon.h"

#include <cmath>
#include <iostream>

#include "App/PlayWatcher.h"
#include "Engine/input/Input.h"
#include "Engine/persist/Application.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"

namespace app {

bool ClickButtonByName(engine::World& world, const std::string& name, double time) {
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
        if (b->gameObject()->name != name) continue;
        auto centre = engine::UIService::ScreenCenterOf(*b->gameObject());
        if (!centre) continue;
        auto& input = world.Get<engine::InputState>();
        input.OnPointerButton(0, true, *centre, time);
        input.OnPointerButton(0, false, *centre, time);
        return true;
    }
    world.log().Write(engine::LogLevel::Warning, "--click: no active button named '" + name + "'");
    return false;
}

LogFile::LogFile(engine::World& world, const std::string& path) : _world(world), _out(path, std::ios::trunc) {
    _ok = static_cast<bool>(_out);
    if (!_ok) return;
    _sink = world.log().AddSink([this](const engine::LogRecord& r) { _out << r.message << '\n'; });
}

LogFile::~LogFile() {
    if (_sink) _world.log().RemoveSink(_sink);
}

bool RouteLog(engine::World& world, const Options& options, std::unique_ptr<LogFile>& file) {
    if (!options.logPath && options.headless) {
        world.log().echoToConsole = true;
        return true;
    }
    // A window run keeps the whole log in the data folder and tells the terminal only what
    // needs a look: warnings and errors.
    const std::string path = options.logPath ? *options.logPath : WindowLogPath();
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

std::string WindowLogPath() {
    return engine::Application::persistentDataPath() + "/tamsine.log";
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

namespace app {

std::string TimingSummary(engine::World& world) {
    auto& session = world.Get<game::TimingSession>();
    const game::TimingStats stats = session.lastPlay.value_or(game::TimingStats{});
    char buf[256];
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
    if (!session.suggestedOffsetMs) return {};
    char buf[200];
    std::snprintf(buf, sizeof buf, "suggested offset: %+d ms (now %+d ms; from %s)",
                  *session.suggestedOffsetMs, session.offsetMs(), session.suggestedFrom.c_str());
    return buf;
}

}  // namespace app
