#include "App/HeadlessGameHost.h"

#include "App/WindowHost.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/SoftwareRasterizer.h"

namespace app {

std::filesystem::path HeadlessGameHost::DefaultDataFolder() const {
    // The player's own folder, as in a window: a headless run of a song reuses its analysis.
    return WindowHost::UserDataFolder();
}

bool HeadlessGameHost::Open(engine::World& world, std::string&) {
    engine::HeadlessOptions options;
    options.frameStep = _frameStep;
    _host = std::make_unique<engine::HeadlessHost>(world, options);
    // Nobody hears a headless run: the song and the sounds play out silently instead of being decoded.
    world.Get<engine::AudioSystem>().decodeVirtualStreams = false;
    world.Get<engine::AudioSystem>().decodeVirtualClips = false;
    // Nobody sees it either, but for its screenshots: pictures decode when a screenshot draws them.
    world.Get<engine::ResourceStore>().decodePicturesOnDemand = true;
    world.Get<engine::ResourceStore>().decodeStreams = false;  // the song is never heard either
    return true;
}

bool HeadlessGameHost::PumpEvents(engine::World&) {
    _host->PumpEvents();
    return true;
}

void HeadlessGameHost::AdvanceFrame(engine::World&) {
    _host->AdvanceFrame();
}

bool HeadlessGameHost::SaveScreenshot(engine::World& world, const std::filesystem::path& path) {
    const engine::DrawList& list = world.Get<engine::RenderService>().drawList();
    return engine::WritePng(path, engine::SoftwareRasterizer{}.Render(list));
}

}  // namespace app
