#pragma once
// Watches a play-through for the runner's summary: the score, the misses, and whether it was
// won (the win event) or failed (the fail limit), and when.
#include <optional>
#include <string>

#include "Engine/core/Handle.h"
#include "Engine/core/Service.h"

namespace game {
class LineGenerator;
}

namespace app {

class PlayWatcher : public engine::Service {
public:
    explicit PlayWatcher(engine::World& world);
    ~PlayWatcher() override;

    enum class Outcome { Running, Won, Failed };
    Outcome outcome() const { return _outcome; }
    const char* outcomeName() const;
    // Unscaled seconds at which the outcome was decided.
    std::optional<double> decidedAt() const { return _decidedAt; }
    int score() const { return _score; }
    int misses() const { return _misses; }

    void OnEndFrame(engine::World& world) override;

private:
    void OnScore(int score) { _score = score; }
    void OnWin(int);
    void Decide(Outcome o);

    engine::World& _world;
    int _logSink = 0;
    Outcome _outcome = Outcome::Running;
    std::optional<double> _decidedAt;
    int _score = 0;
    int _misses = 0;
    engine::Handle<game::LineGenerator> _line;
    int64_t _nextSearchFrame = 0;
};

}  // namespace app
