#include "App/Autoplay.h"

#include "Engine/core/World.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/EventSystem.h"
#include "Path/LineGenerator.h"

namespace app {

namespace {

engine::Button* FindButton(engine::World& world, std::string_view name) {
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

}  // namespace

bool Autoplay::WantsPress() const {
    const game::LineGenerator* line = _line.Get();
    if (!line) return false;
    // The judgement's own windows and rule: the bot presses exactly when a press would count.
    const game::PlayState state = line->playWindows();
    const bool obstacle = state.obstaclePoint >= 0 && state.InObstacleWindow();
    const bool gap = !state.gapHitRegistered && state.InGapWindow();
    return obstacle || gap;
}

void Autoplay::OnPreUpdate(engine::World& world) {
    // The game scene's objects come and go with it; look them up again now and then.
    if ((!_line || !_hit) && world.time().frameCount >= _nextSearchFrame) {
        _line = engine::Handle<game::LineGenerator>(world.FindObjectOfType<game::LineGenerator>());
        _hit = engine::Handle<engine::Button>(FindButton(world, "HitBtn"));
        _nextSearchFrame = world.time().frameCount + 15;
    }
    if (!_hit || !WantsPress()) return;
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        if (events->Click(*_hit->gameObject())) ++_presses;
    }
}

}  // namespace app
