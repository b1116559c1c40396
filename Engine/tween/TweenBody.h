#pragma once
// The timeline of one tween: steps of parts that run together, played for a number of rounds.
// Engine-internal.
#include <functional>
#include <memory>
#include <vector>

#include "Engine/tween/Tween.h"
#include "Engine/tween/Tweener.h"

namespace engine::tween_detail {

class TweenBody {
public:
    void AddStep(std::unique_ptr<Tweener> part);
    // Adds to the last step (a new step when there is none).
    void AddToLastStep(std::unique_ptr<Tweener> part);

    // Moves on by dt; returns the unused time (>= 0) when the last round has ended, negative
    // while it runs.
    double Advance(double dt, const RunGuard& guard);
    // Ready to play all its rounds again; incremental parts go on from where they ended.
    void Rewind(bool incremental);
    // Back to the very start, writing back the start values (last step first, so the first
    // step's start values are what remains).
    void Restore();

    void SetLoops(int count, LoopMode mode);
    // Makes the round in progress the last one (finishing a tween that loops without end).
    void MakeCurrentRoundLast();
    // The one part of a body that is that part alone looping without end; null otherwise.
    Tweener* SoleEndlessPart() const;
    // Counts rounds that its sole part completed while it was skipped (SkipSteps).
    void AddRoundsDone(int rounds) { _loopsDone += rounds; }

    double RoundDuration() const;
    // All rounds; a body that loops without end counts one round.
    double TotalDuration() const;
    int loops() const { return _loops; }
    int loopsDone() const { return _loopsDone; }
    bool empty() const { return _steps.empty(); }
    // One step with one part, played once: such a body can hand its part over as it is.
    bool IsSinglePart() const;
    std::unique_ptr<Tweener> TakeSinglePart();
    void CollectTargets(std::vector<ObjectId>& out) const;

private:
    struct Step {
        std::vector<std::unique_ptr<Tweener>> parts;
        std::vector<unsigned char> done;
        double duration = 0;  // the longest part
    };
    double AdvanceStep(Step& step, double dt, const RunGuard& guard);
    void RewindSteps(bool incremental);

    std::vector<Step> _steps;
    size_t _current = 0;
    int _loops = 1;  // negative: without end
    int _loopsDone = 0;
    LoopMode _mode = LoopMode::Restart;
};

// A whole tween played as one part of a sequence, with its own rounds and callbacks.
class NestedTweener final : public Tweener {
public:
    NestedTweener(TweenBody body, std::vector<std::function<void()>> onPlay,
                  std::vector<std::function<void()>> onComplete);
    double Advance(double dt, const RunGuard& guard) override;
    void Rewind(bool incremental) override;
    void Restore() override;
    double Duration() const override { return _body.TotalDuration(); }
    void CollectTargets(std::vector<ObjectId>& out) const override { _body.CollectTargets(out); }

private:
    TweenBody _body;
    std::vector<std::function<void()>> _onPlay;
    std::vector<std::function<void()>> _onComplete;
    bool _started = false;
};

// Runs callbacks in order; ones added meanwhile run too. False when the guard stopped it.
bool RunCallbacks(const std::vector<std::function<void()>>& list, const RunGuard& guard);

}  // namespace engine::tween_detail
