/*
 * Puts the browser's canvas, clock and sound behind the run loop's host calls. The canvas must be
 * opened before Open, which only checks it, and StartClock must come before the first
 * AdvanceFrame, which measures from the moment it set.
 */
#include "App/web/WebGameHost.h"

#include <algorithm>

#include "Engine/audio/AudioSystem.h"
#include "Engine/core/World.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/RenderService.h"

namespace app {

using engine::web::WebHost;

// Storage still loading counts as not kept here, so the answer depends on when it is asked.
std::filesystem::path WebGameHost::DefaultDataFolder() const {
    if (WebHost::storageState() == WebHost::StorageState::Kept) return WebHost::kPersistentFolder;
    return std::string(WebHost::kPersistentFolder) + "-memory";
}

bool WebGameHost::Open(engine::World& world, std::string& error) {
    if (!_web.isOpen()) {
        error = "this browser cannot show the game: WebGL 2 is turned off or missing";
        return false;
    }
    if (WebHost::storageState() != WebHost::StorageState::Kept)
        world.log().Write(engine::LogLevel::Warning,
                          "The browser keeps no storage for this page: scores will not be kept");
    // The canvas's size first, so the first scene lays out for it.
    _web.PumpEvents(world);
    world.Get<engine::AudioSystem>().Open(_web.MakeAudioDevice());
    return true;
}

void WebGameHost::StartClock() {
    _began = _last = _web.Now();
}

double WebGameHost::Now() const {
    return _web.Now() - _began;
}

bool WebGameHost::PumpEvents(engine::World& world) {
    _web.PumpEvents(world);
    return true;
}

void WebGameHost::AdvanceFrame(engine::World& world) {
    const double now = _web.Now();
    // After 10 s without a frame the world moves on 0.25 s. The other 9.75 s are dropped, not made
    // up later, because _last takes the real time, so Now() can run ahead of the world's clock.
    world.Tick(std::clamp(now - _last, 0.0, kLongestFrame));
    _last = now;
}

void WebGameHost::Present(engine::World& world) {
    _web.PumpAudio(world);
    _web.Present(world.Get<engine::RenderService>().drawList());
}

bool WebGameHost::SaveScreenshot(engine::World&, const std::filesystem::path& path) {
    engine::PixelImage frame;
    // When the pixels cannot be read, nothing is written.
    return _web.ReadPixels(frame) && engine::WritePng(path, frame);
}

}  // namespace app
