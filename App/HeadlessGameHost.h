#pragma once
// The headless host of the run loop: the engine's virtual clock with an exact frame step, no
// window and no sound device. Every run with the same options repeats exactly.
#include <memory>

#include "App/Host.h"
#include "Engine/platform/headless/HeadlessHost.h"

namespace app {

class HeadlessGameHost : public Host {
public:
    explicit HeadlessGameHost(double frameStep = 1.0 / 60.0) : _frameStep(frameStep) {}

    std::filesystem::path DefaultDataFolder() const override;
    bool Open(engine::World& world, std::string& error) override;
    double Now() const override { return _host ? _host->now() : 0.0; }
    bool PumpEvents(engine::World& world) override;
    void AdvanceFrame(engine::World& world) override;
    void Present(engine::World&) override {}
    bool SaveScreenshot(engine::World& world, const std::filesystem::path& path) override;

    bool showsFrames() const override { return false; }
    std::optional<double> fixedFrameStep() const override { return _frameStep; }

private:
    double _frameStep;
    std::unique_ptr<engine::HeadlessHost> _host;  // made on the run's world in Open
};

}  // namespace app
