/*
 * Joins the page's JavaScript to the engine. The exported C functions at the end find the host
 * through one file-wide pointer, drop calls that arrive when there is none, and queue input
 * instead of acting on it. PumpEvents later hands that queue to a world, after starting its input
 * frame and updating its screen size. Sound is pumped from a frame or from the page's timer; the
 * timer has no effect until PumpAudio has accepted a world.
 */
#include "Engine/platform/web/WebHost.h"

#include <emscripten.h>

#include "Engine/audio/AudioSystem.h"
#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"

extern "C" {
double tamsine_web_now();
int tamsine_web_canvas_size();
void tamsine_web_message(const char* text);
void tamsine_storage_mount(const char* folder);
int tamsine_storage_state();
void tamsine_storage_flush();
}

namespace engine::web {

namespace {
WebHost* gCurrent = nullptr;  // the page's event handlers reach the host through this
}

WebHost::WebHost() {
    gCurrent = this;
}

WebHost::~WebHost() {
    // A host made later may already have taken the pointer over, so an older one being destroyed
    // must leave it alone.
    if (gCurrent == this) gCurrent = nullptr;
}

WebHost* WebHost::current() {
    return gCurrent;
}

bool WebHost::Open(bool keepFrames) {
    if (!_gl.Create("#canvas", keepFrames)) {
        tamsine_web_message("This browser cannot show the game: WebGL 2 is turned off or missing.");
        return false;
    }
    RefreshSize();
    return true;
}

void WebHost::RefreshSize() {
    const int packed = tamsine_web_canvas_size();
    // Zero or less carries no size: the last known one stays in use.
    if (packed <= 0) return;
    // The width sits above the low 16 bits and the height in them: 70780800 gives 1080 by division
    // and 1920 as the remainder.
    _width = packed / 65536;
    _height = packed % 65536;
}

void WebHost::PumpEvents(World& world) {
    InputState& input = world.Get<InputState>();
    input.BeginFrame();
    RefreshSize();
    ScreenInfo& screen = world.Get<ScreenInfo>();
    screen.width = _width;
    screen.height = _height;
    // Delivered last, so that whatever a tap sets off already sees this frame's screen size.
    _input.Deliver(world);
}

void WebHost::Present(const DrawList& list) {
    _gl.Draw(list, _width, _height);
}

double WebHost::Now() const {
    return tamsine_web_now();
}

std::unique_ptr<WebAudioDevice> WebHost::MakeAudioDevice() {
    auto device = std::make_unique<WebAudioDevice>();
    // The caller owns the device; this plain pointer serves to recognise and pump it later.
    _audio = device.get();
    return device;
}

void WebHost::PumpAudio(World& world) {
    AudioSystem* audio = world.Find<AudioSystem>();
    // Only the device made here may be pumped, so a world whose audio system uses another one is
    // skipped and not remembered for the timer.
    if (!audio || !_audio || &audio->device() != _audio) return;
    _audioWorld = &world;
    _audio->Pump([audio] { audio->PumpStreams(); });
}

void WebHost::PumpAudioBetweenFrames() {
    if (_audioWorld) PumpAudio(*_audioWorld);
}

void WebHost::MountStorage() {
    tamsine_storage_mount(kPersistentFolder);
}

WebHost::StorageState WebHost::storageState() {
    switch (tamsine_storage_state()) {
        case 1:
            return StorageState::Kept;
        case 2:
            return StorageState::NotKept;
        default:
            return StorageState::Loading;
    }
}

void WebHost::FlushStorage() {
    tamsine_storage_flush();
}

}  // namespace engine::web

// ---- the page's event handlers call these (page.js) ----
extern "C" {

EMSCRIPTEN_KEEPALIVE void tamsine_web_pointer(int phase, int id, int touch, int button, double x, double y,
                                              double time) {
    auto* host = engine::web::WebHost::current();
    // The cast below needs one of the four PointerPhase values, 0 (Down) to 3 (Cancel).
    if (!host || phase < 0 || phase > 3) return;
    engine::web::WebPointerEvent e;
    e.phase = static_cast<engine::web::PointerPhase>(phase);
    e.id = id;
    e.touch = touch != 0;
    e.button = button;
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    e.time = time;
    host->input().Push(e);
}

EMSCRIPTEN_KEEPALIVE void tamsine_web_key(const char* name, int down, double time) {
    auto* host = engine::web::WebHost::current();
    if (!host || !name || !*name) return;
    host->input().Push(engine::web::WebKeyEvent{name, down != 0, time});
}

// The page's timer between frames: sound keeps flowing while frames are slow.
EMSCRIPTEN_KEEPALIVE void tamsine_web_pump_audio() {
    if (auto* host = engine::web::WebHost::current()) host->PumpAudioBetweenFrames();
}

EMSCRIPTEN_KEEPALIVE void tamsine_web_file(const char* path) {
    auto* host = engine::web::WebHost::current();
    if (host && path && *path) host->input().PushFile(path);
}

EMSCRIPTEN_KEEPALIVE void tamsine_web_text(const char* utf8) {
    auto* host = engine::web::WebHost::current();
    if (host && utf8 && *utf8) host->input().PushText(utf8);
}

}  // extern "C"
