// The page's program: the game on the browser host, one frame per display refresh. Options come
// from the page's address as the desktop program's command line ("?args=--autoplay"); the
// summary line goes to the console when a play-through is decided, with the page's frame cost.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "App/GameBoot.h"
#include "App/Options.h"
#include "App/PlayWatcher.h"
#include "App/RunCommon.h"
#include "App/web/FrameStats.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/persist/Application.h"
#include "Engine/platform/web/WebHost.h"
#include "Engine/render/RenderService.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"

namespace {

using engine::web::WebHost;

// The game waits this long for the browser's storage before it boots without it.
constexpr double kStorageWaitSeconds = 3.0;
// A frame after a long stall (a hidden tab, a debugger) counts as this long at most.
constexpr double kLongestFrame = 0.25;
// Persistent files reach the browser's storage this often (and when the page is hidden).
constexpr double kFlushEverySeconds = 2.0;

class WebApp {
public:
    explicit WebApp(app::Options options) : _options(std::move(options)) {}

    bool Open() {
        const bool keepFrames = EM_ASM_INT({ return Module.tamsineKeepFrames ? 1 : 0; }) != 0;
        if (!_host.Open(keepFrames)) return false;
        WebHost::MountStorage();
        _opened = _host.Now();
        return true;
    }

    void Frame() {
        if (!_booted) {
            if (WebHost::storageState() == WebHost::StorageState::Loading &&
                _host.Now() - _opened < kStorageWaitSeconds)
                return;
            if (!Boot()) {
                emscripten_cancel_main_loop();
                return;
            }
        }
        const double start = _host.Now();
        engine::WorldScope scope(_world);
        _host.PumpEvents(_world);
        const double since = start - _began;
        while (_nextClick < _clicks.size() && since >= _clicks[_nextClick].at)
            app::ClickButtonByName(_world, _clicks[_nextClick++].button);
        _world.Tick(std::clamp(start - _last, 0.0, kLongestFrame));
        _last = start;
        _host.PumpAudio(_world);
        _host.Present(_world.Get<engine::RenderService>().drawList());
        ++_frames;
        if (_frames == 1) {
            // The page clock starts with the page's navigation: this is load to first frame.
            const int ms = static_cast<int>(_host.Now() * 1000);
            _world.log().Write(engine::LogLevel::Info,
                               "First frame presented " + std::to_string(ms) + " ms after start");
            EM_ASM(
                {
                    if (Module.tamsineFirstFrame) Module.tamsineFirstFrame($0);
                },
                ms);
        }
        if (start - _lastFlush >= kFlushEverySeconds) {
            WebHost::FlushStorage();
            _lastFlush = start;
        }
        _stats.Add(
            (_host.Now() - start) * 1000.0,
            _world.activeScene().name == "Game" && _watcher->outcome() == app::PlayWatcher::Outcome::Running);
        if (!_reported && _watcher->outcome() != app::PlayWatcher::Outcome::Running) Report();
    }

    // The page went to the background: the game pauses as with its pause button, and
    // persistent files are written out now.
    void Hidden() {
        if (!_booted) return;
        WebHost::FlushStorage();
        engine::WorldScope scope(_world);
        for (engine::Button* b : _world.FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name == "StopBtn" && b->gameObject()->activeInHierarchy()) {
                app::ClickButtonByName(_world, "StopBtn");
                break;
            }
    }

    // Where the first active button named `name` is on screen (drawing-buffer pixels, y up),
    // for tests that tap it as a player would.
    bool ButtonCentre(const std::string& name, engine::Vector2& out) {
        if (!_booted) return false;
        engine::WorldScope scope(_world);
        for (engine::Button* b : _world.FindObjectsOfType<engine::Button>()) {
            if (b->gameObject()->name != name) continue;
            if (auto centre = engine::UIService::ScreenCenterOf(*b->gameObject())) {
                out = *centre;
                return true;
            }
        }
        return false;
    }
    // Unscaled seconds of the game's clock (0 until it boots).
    double GameSeconds() const { return _booted ? _world.time().unscaledTime : 0.0; }

private:
    bool Boot() {
        _booted = true;
        engine::WorldScope scope(_world);
        _world.log().echoToConsole = true;
        if (WebHost::storageState() == WebHost::StorageState::Kept) {
            engine::Application::SetPersistentDataPath(WebHost::kPersistentFolder);
        } else {
            engine::Application::SetPersistentDataPath(std::string(WebHost::kPersistentFolder) + "-memory");
            _world.log().Write(engine::LogLevel::Warning,
                               "The browser keeps no storage for this page: scores will not be kept");
            EM_ASM({
                if (Module.tamsineNotice)
                    Module.tamsineNotice(
                        "Scores will not be kept: this browser does not let the game store them.");
            });
        }
        _world.Get<engine::AudioSystem>().Open(_host.MakeAudioDevice());
        app::GameBootResult boot = app::BootGame(_world, _options, "/Assets");
        if (!boot.ok) {
            std::fprintf(stderr, "[error] tamsine: %s\n", boot.error.c_str());
            return false;
        }
        _watcher = &_world.Get<app::PlayWatcher>();
        _clicks = _options.clicks;
        std::sort(_clicks.begin(), _clicks.end(),
                  [](const app::ClickAt& a, const app::ClickAt& b) { return a.at < b.at; });
        _began = _last = _lastFlush = _host.Now();
        return true;
    }

    void Report() {
        _reported = true;
        const double wall = _host.Now() - _began;
        std::printf("%s\n", app::SummaryLine(*_watcher, _frames, _world.time().unscaledTime, wall).c_str());
        std::printf("%s\n", _stats.Line(_host.audioDevice() ? _host.audioDevice()->restarts() : 0).c_str());
        std::fflush(stdout);
    }

    app::Options _options;
    engine::World _world;
    WebHost _host;
    bool _booted = false;
    bool _reported = false;
    double _opened = 0, _began = 0, _last = 0, _lastFlush = 0;
    long long _frames = 0;
    std::vector<app::ClickAt> _clicks;
    size_t _nextClick = 0;
    app::PlayWatcher* _watcher = nullptr;
    webapp::FrameStats _stats;
};

std::unique_ptr<WebApp> gApp;  // the page's one program, reached from the browser's callbacks

void RunFrame() {
    gApp->Frame();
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

}  // extern "C"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "[error] tamsine: %s\n", parsed.error.c_str());
        return 2;
    }
    gApp = std::make_unique<WebApp>(parsed.options);
    if (!gApp->Open()) return 1;
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
