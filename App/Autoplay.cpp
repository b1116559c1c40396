#include "App/Autoplay.h"

#include "Engine/core/World.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/EventSystem.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"

namespace app {

namespace {

bool InWindow(double start, double end, double now) {
    return start >= 0 && end >= 0 && start <= now && now <= end;
}

engine::Button* FindButton(engine::World& world, std::string_view name) {
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

}  // namespace

bool Autoplay::WantsPress() const {
    const game::LineGenerator* line = _line.Get();
    const game::AdvancedMusicManager* clock = _clock.Get();
    if (!line || !clock) return false;
    const double music = clock->currentMusicTime;
    const float now = engine::Time::time();
    bool obstacle = line->activeObstaclePoint >= 0 &&
                    (InWindow(line->obstacleWindowStartMusic, line->obstacleWindowEndMusic, music) ||
                     InWindow(line->obstacleWindowStartRealtime, line->obstacleWindowEndRealtime, now));
    bool gap = !line->disconnectHitRegistered &&
               (InWindow(line->hitWindowStartMusic, line->hitWindowEndMusic, music) ||
                InWindow(line->hitWindowStartRealtime, line->hitWindowEndRealtime, now));
    return obstacle || gap;
}

void Autoplay::OnPreUpdate(engine::World& world) {
    // The game scene's objects come and go with it; look them up again now and then.
    if ((!_line || !_clock || !_hit) && world.time().frameCount >= _nextSearchFrame) {
        _line = engine::Handle<game::LineGenerator>(world.FindObjectOfType<game::LineGenerator>());
        _clock =
            engine::Handle<game::AdvancedMusicManager>(world.FindObjectOfType<game::AdvancedMusicManager>());
        _hit = engine::Handle<engine::Button>(FindButton(world, "HitBtn"));
        _nextSearchFrame = world.time().frameCount + 15;
    }
    if (!_hit || !WantsPress()) return;
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        if (events->Click(*_hit->gameObject())) ++_presses;
    }
}

}  // namespace app
