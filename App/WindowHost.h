#pragma once
// The window host of the run loop: an SDL2 window with sound, real time, paced frames.
#include <memory>

#include "App/FirstFrameMemory.h"
#include "App/Host.h"
#include "App/PictureWarmup.h"
#include "Engine/platform/sdl/SdlHost.h"

namespace app {

class WindowHost : public Host {
public:
    WindowHost();
    ~WindowHost() override;

    // The player's per-user data folder ("Tamsine" under the desktop's data folder).
    static std::filesystem::path UserDataFolder();

    std::filesystem::path DefaultDataFolder() const override { return UserDataFolder(); }
    void Prepare(const std::filesystem::path& assets, const std::optional<std::string>& firstScene) override;
    bool Open(engine::World& world, std::string& error) override;
    void FirstSceneLoaded(engine::World& world) override;
    void StartClock() override;
    double Now() const override;
    bool PumpEvents(engine::World& world) override;
    void AdvanceFrame(engine::World& world) override;
    void Present(engine::World& world) override;
    bool SaveScreenshot(engine::World& world, const std::filesystem::path& path) override;
    void WaitForNextFrame(engine::World& world) override;

private:
    std::unique_ptr<engine::SdlHost> _sdl;
    PictureWarmup _pictures;
    FirstFrameMemory _memory;
    std::optional<bool> _softwareRenderer;  // decided before SDL makes its renderer
    bool _firstFrameDone = false;
    double _began = 0;
    bool _fullScreen = false;  // as last set from the settings
    double _last = 0;
};

}  // namespace app
