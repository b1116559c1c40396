#include "App/PlayWatcher.h"

#include "Engine/core/World.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/Events/EventsManager.h"

namespace app {

namespace {
// The traversal's line when the tenth miss stops the song.
constexpr std::string_view kFailLine = "[LineGenerator] Fail limit reached";
}  // namespace

PlayWatcher::PlayWatcher(engine::World& world) : _world(world) {
    engine::WorldScope scope(world);
    auto& bus = game::EventsManager::Instance();
    bus.AddEventsListener<int>("UpdateScore", engine::Callback<int>::Bind(this, &PlayWatcher::OnScore));
    bus.AddEventsListener<int>("GameWinEvent", engine::Callback<int>::Bind(this, &PlayWatcher::OnWin));
    _logSink = world.log().AddSink([this](const engine::LogRecord& r) {
        if (r.message.rfind(kFailLine, 0) == 0) Decide(Outcome::Failed);
    });
}

PlayWatcher::~PlayWatcher() {
    _world.log().RemoveSink(_logSink);
}

const char* PlayWatcher::outcomeName() const {
    switch (_outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Failed:
            return "failed";
        case Outcome::Running:
            break;
    }
    return "running";
}

void PlayWatcher::OnWin(int) {
    Decide(Outcome::Won);
}

void PlayWatcher::Decide(Outcome o) {
    if (_outcome != Outcome::Running) return;
    _outcome = o;
    _decidedAt = _world.time().unscaledTime;
}

void PlayWatcher::OnEndFrame(engine::World& world) {
    // The path generator lives with the game scene; look for a new one now and then, not every frame.
    if (!_line && world.time().frameCount >= _nextSearchFrame) {
        _line = engine::Handle<game::LineGenerator>(world.FindObjectOfType<game::LineGenerator>(true));
        _nextSearchFrame = world.time().frameCount + 30;
    }
    if (game::LineGenerator* line = _line.Get()) {
        _misses = line->failCount;
        _score = line->playerScore;
    }
}

}  // namespace app
