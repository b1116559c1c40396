#pragma once
// A scripted player for the runners: once the play has begun, it plans a press of HIT at every
// target of the path (bugs and gaps) at the moment the player would hear it, plus Gaussian jitter
// and a constant lateness, and presses the HUD's hit button at those moments as a finger would
// (a press event with its own moment, so the frame rate does not move it). With no jitter it is
// the bot that presses exactly on target. The plan is kept in heard music time and put on the
// input clock frame by frame: in a window the sound device's clock and the input clock drift
// apart (SDL's dummy driver by tens of ms), and a plan fixed on the input clock once would drift
// with them.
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
    // The planned moments in heard music time, in order (empty until the play began).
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
