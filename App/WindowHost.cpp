#include "App/WindowHost.h"

#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/core/World.h"
#include "Engine/persist/Application.h"
#include "Engine/platform/sdl/RendererChoice.h"
#include "Engine/platform/sdl/SdlAllocations.h"
#include "Engine/platform/sdl/SdlAudioDevice.h"
#include "Engine/render/RenderService.h"
#include "Library/SettingsStore.h"

namespace app {

namespace {
constexpr const char* kOrg = "Tamsine";
constexpr const char* kApp = "Tamsine";
}  // namespace

WindowHost::WindowHost() : _memory(engine::SdlAllocationBlocks()) {}
WindowHost::~WindowHost() = default;

std::filesystem::path WindowHost::UserDataFolder() {
    // The engine's own rules rather than SDL's, which takes an empty or relative XDG_DATA_HOME as
    // given and so puts the player's data in /Tamsine or under the working folder. Empty when
    // there is no usable folder; the run then says why.
    std::string unused;
    return engine::Application::UserDataFolder(unused);
}

void WindowHost::Prepare(const std::filesystem::path& assets, const std::optional<std::string>& firstScene) {
    // Drawing without a GPU, SDL's textures are memory of its own: its large allocations take
    // blocks made ready while the window opens.
    if (engine::SoftwareRendererExpected() && engine::RouteSdlAllocations())
        _memory.StartForPictures(assets, firstScene);
    _softwareRenderer = engine::PreferSoftwareRendererWithoutGpu();
    _pictures.Start(assets, firstScene);
}

bool WindowHost::Open(engine::World& world, std::string& error) {
    // Chosen before SDL makes its renderer.
    if (!_softwareRenderer) _softwareRenderer = engine::PreferSoftwareRendererWithoutGpu();
    const bool softwareRenderer = *_softwareRenderer;
    _sdl = std::make_unique<engine::SdlHost>(kOrg, kApp);
    if (!_sdl->Open("Tamsine")) {
        error = _sdl->openError().empty() ? "cannot open a window (try --headless)"
                                          : "cannot open a window: " + _sdl->openError();
        return false;
    }
    if (softwareRenderer)
        world.log().Write(
            engine::LogLevel::Info,
            "No GPU device found: drawing with SDL's software renderer (SDL_RENDER_DRIVER chooses another)");
    // A picture is decoded when first drawn, uploaded and let go of at once: a scene's pictures
    // are never all held decoded together.
    world.Get<engine::ResourceStore>().decodePicturesOnDemand = true;
    if (std::string(_sdl->renderer().driverName()) == "software")
        _memory.StartForWindow(_sdl->pixelWidth(), _sdl->pixelHeight());
    // The window's size first, so the first scene lays out for it.
    _sdl->PumpEvents(world);
    // The sound device, with the smallest buffer that keeps it fed, opens while the first scene
    // loads and draws: finding the output and trying buffer sizes takes about a tenth of a second.
    // SDL's audio is only started and opened on that thread, nothing else of SDL's; the audio
    // system takes the device before the first sound.
    engine::AudioFormat wanted;
    wanted.bufferFrames = 128;
    world.Get<engine::AudioSystem>().OpenInBackground(std::make_unique<engine::SdlAudioDevice>(), wanted);
    return true;
}

void WindowHost::FirstSceneLoaded(engine::World& world) {
    _pictures.Install(world.Get<engine::ResourceStore>());
}

void WindowHost::StartClock() {
    _began = _sdl->Now();
    _last = _began;
}

double WindowHost::Now() const {
    return _sdl->Now() - _began;
}

bool WindowHost::PumpEvents(engine::World& world) {
    // The settings' full screen switch takes effect at once.
    if (auto* settings = world.Find<game::SettingsStore>();
        settings && settings->current().fullScreen != _fullScreen) {
        _fullScreen = settings->current().fullScreen;
        _sdl->SetFullScreen(_fullScreen);
    }
    return _sdl->PumpEvents(world);
}

void WindowHost::AdvanceFrame(engine::World& world) {
    const double now = _sdl->Now();
    world.Tick(now - _last);
    _last = now;
}

void WindowHost::Present(engine::World& world) {
    _sdl->Present(world.Get<engine::RenderService>().drawList());
}

bool WindowHost::SaveScreenshot(engine::World&, const std::filesystem::path& path) {
    return _sdl->SaveScreenshot(path);
}

void WindowHost::WaitForNextFrame(engine::World& world) {
    if (!_firstFrameDone) {
        _firstFrameDone = true;
        _memory.Finish();
    }
    _sdl->WaitForNextFrame(world.time().targetFrameRate);
}

}  // namespace app
