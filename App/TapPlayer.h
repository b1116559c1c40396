#pragma once
// A scripted player for the runners: once the play has begun, it plans a press of HIT at every
// target of the path (bugs and gaps) at the moment the player would hear it, plus Gaussian jitter
// and a constant lateness, and presses the HUD's hit button at those moments as a finger would
// (a press event with its own moment, so the frame rate does not move it). With no jitter it is
// the bot that presses exactly on target.
#include <cstdint>
#include <vector>

#include "App/Options.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace game {
class LineGenerator;
}

namespace app {

class TapPlayer : public engine::Service {
public:
    explicit TapPlayer(engine::World&) {}
    void Configure(const TapAtBeats& tap) { _tap = tap; }

    void OnPreUpdate(engine::World& world) override;
    int presses() const { return _presses; }
    // The planned moments on the input clock, in order (empty until the play began).
    const std::vector<double>& planned() const { return _planned; }

private:
    bool Plan(engine::World& world);

    TapAtBeats _tap;
    engine::Handle<game::LineGenerator> _line;
    int64_t _nextSearchFrame = 0;
    std::vector<double> _planned;
    size_t _next = 0;
    bool _planDone = false;
    int _presses = 0;
};

}  // namespace app
