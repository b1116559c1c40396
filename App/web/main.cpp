// The page's program: the game's run (App/RunGame.h) over the browser host, one frame per
// display refresh. Options come from the page's address as the desktop program's command line
// ("?args=--autoplay"). When a play-through is decided, the summary line goes to the console,
// with a line of the page's own figures (main-thread time per frame, sound restarts).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "App/Options.h"
#include "App/PlayWatcher.h"
#include "App/RunCommon.h"
#include "App/RunGame.h"
#include "App/web/FrameStats.h"
#include "App/web/WebGameHost.h"
#include "Engine/core/World.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"

namespace {

using engine::web::WebHost;

// The game waits this long for the browser's storage before it boots without it.
constexpr double kStorageWaitSeconds = 3.0;
// Persistent files reach the browser's storage this often (and when the page is hidden).
constexpr double kFlushEverySeconds = 2.0;

class WebApp {
public:
    WebApp(app::Options options, bool keepFrames, std::chrono::steady_clock::time_point start)
        : _host(keepFrames), _run(_host, std::move(options), "/Assets", start) {}

    bool Open() {
        if (!_host.OpenCanvas()) return false;
        WebHost::MountStorage();
        _opened = _host.web().Now();
        return true;
    }

    // One animation callback. False once the run has ended.
    bool Frame() {
        if (!_booted) {
            if (WebHost::storageState() == WebHost::StorageState::Loading &&
                _host.web().Now() - _opened < kStorageWaitSeconds)
                return true;
            _booted = true;
            if (!_run.Boot()) return false;
            if (WebHost::storageState() != WebHost::StorageState::Kept)
                EM_ASM({
                    if (Module.tamsineStorageLost) Module.tamsineStorageLost();
                });
        }
        const double start = _host.web().Now();
        const double frameSeconds = GameSeconds();
        const double pressesBefore = _host.web().input().lastPressTime();
        const bool more = _run.Frame();
        if (_host.web().input().lastPressTime() != pressesBefore) _pressFrameSeconds = frameSeconds;
        ++_frames;
        if (_frames == 1) {
            // The page clock starts with the page's navigation: this is load to first frame.
            EM_ASM(
                {
                    if (Module.tamsineFirstFrame) Module.tamsineFirstFrame($0);
                },
                static_cast<int>(_host.web().Now() * 1000));
        }
        if (start - _lastFlush >= kFlushEverySeconds) {
            WebHost::FlushStorage();
            _lastFlush = start;
        }
        engine::World& world = _run.world();
        if (world.activeScene().name != _scene) {
            _scene = world.activeScene().name;
            EM_ASM(
                {
                    if (Module.tamsineScene) Module.tamsineScene(UTF8ToString($0));
                },
                _scene.c_str());
        }
        auto& watcher = world.Get<app::PlayWatcher>();
        const bool playing =
            world.activeScene().name == "Game" && watcher.outcome() == game::PlayOutcome::Running;
        _stats.Add((_host.web().Now() - start) * 1000.0, playing);
        if (!_reported && watcher.outcome() != game::PlayOutcome::Running) Report(watcher);
        return more;
    }

    // The page went to the background: the game pauses as with its pause button, and the
    // persistent files are written out now.
    void Hidden() {
        if (!_booted) return;
        WebHost::FlushStorage();
        engine::World& world = _run.world();
        engine::WorldScope scope(world);
        for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name == "StopBtn" && b->gameObject()->activeInHierarchy()) {
                app::ClickButtonByName(world, "StopBtn");
                return;
            }
    }

    // Where the first button named `name` is on screen (drawing-buffer pixels, y up), for tests
    // that tap it as a player would.
    bool ButtonCentre(const std::string& name, engine::Vector2& out) {
        if (!_booted) return false;
        engine::World& world = _run.world();
        engine::WorldScope scope(world);
        for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
            if (b->gameObject()->name != name) continue;
            if (auto centre = engine::UIService::ScreenCenterOf(*b->gameObject())) {
                out = *centre;
                return true;
            }
        }
        return false;
    }
    // Unscaled seconds of the game's clock (0 until it boots).
    double GameSeconds() { return _booted ? _run.world().time().unscaledTime : 0.0; }
    // The game's clock at the start of the frame that took the last press: the moment a
    // scripted click of the desktop's runner (--click NAME@T) matches.
    double PressFrameSeconds() const { return _pressFrameSeconds; }

    void Finish() { _run.Finish(); }

private:
    void Report(const app::PlayWatcher& watcher) {
        _reported = true;
        const double wall = _host.Now();
        engine::World& world = _run.world();
        std::printf("%s %s\n",
                    app::SummaryLine(watcher, _run.frames(), world.time().unscaledTime, wall).c_str(),
                    app::TimingSummary(world).c_str());
        auto* audio = _host.web().audioDevice();
        std::printf("%s\n", _stats.Line(audio ? audio->restarts() : 0).c_str());
        std::fflush(stdout);
    }

    app::WebGameHost _host;
    app::GameRun _run;
    bool _booted = false;
    bool _reported = false;
    double _opened = 0, _lastFlush = 0;
    double _pressFrameSeconds = -1;
    long long _frames = 0;
    std::string _scene;
    webapp::FrameStats _stats;
};

std::unique_ptr<WebApp> gApp;  // the page's one program, reached from the browser's callbacks

void RunFrame() {
    if (gApp->Frame()) return;
    emscripten_cancel_main_loop();
    gApp->Finish();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tamsine_web_hidden() {
    if (gApp) gApp->Hidden();
}

// The centre in whole pixels as x * 65536 + y; -1 when no such button is on screen.
EMSCRIPTEN_KEEPALIVE int tamsine_web_button_centre(const char* name) {
    engine::Vector2 centre;
    if (!gApp || !name || !gApp->ButtonCentre(name, centre)) return -1;
    return static_cast<int>(centre.x) * 65536 + static_cast<int>(centre.y);
}

EMSCRIPTEN_KEEPALIVE double tamsine_web_game_seconds() {
    return gApp ? gApp->GameSeconds() : 0.0;
}

// -1 before the first press.
EMSCRIPTEN_KEEPALIVE double tamsine_web_press_frame_seconds() {
    return gApp ? gApp->PressFrameSeconds() : -1.0;
}

}  // extern "C"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "[error] tamsine: %s\n", parsed.error.c_str());
        return 2;
    }
    const bool keepFrames = EM_ASM_INT({ return Module.tamsineKeepFrames ? 1 : 0; }) != 0;
    gApp = std::make_unique<WebApp>(parsed.options, keepFrames, start);
    if (!gApp->Open()) return 1;
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
