#pragma once
// A bot for the headless runner: presses "HitBtn" (through the event system, as a click) when the
// path generator's play state shows the obstacle window or an unhit gap's window open.
#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace engine {
class Button;
}
namespace game {
class LineGenerator;
}  // namespace game

namespace app {

class Autoplay : public engine::Service {
public:
    explicit Autoplay(engine::World&) {}
    void OnPreUpdate(engine::World& world) override;
    int presses() const { return _presses; }

private:
    bool WantsPress() const;

    engine::Handle<game::LineGenerator> _line;
    engine::Handle<engine::Button> _hit;
    int64_t _nextSearchFrame = 0;
    int _presses = 0;
};

}  // namespace app
