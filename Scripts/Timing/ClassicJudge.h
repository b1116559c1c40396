#pragma once
// The Classic rules behind the judge interface. Whether a press counts is the path generator's
// own decision (`rules`), exactly as the game always judged; the judge only measures the press
// against the nearest target, so that the timing feedback works in this mode too. Misses are
// the traversal's (a bug reached un-hit) and come in through RecordMiss.
#include <functional>
#include <vector>

#include "Timing/Judge.h"
#include "Timing/TimingTarget.h"

namespace game {

class ClassicJudge final : public Judge {
public:
    // `rules` carries a press out and tells whether it hit, cleared or dashed anything.
    ClassicJudge(std::vector<TimingTarget> targets, std::function<bool(const Press&)> rules,
                 GradeBounds bounds = {});

    JudgeMode mode() const override { return JudgeMode::Classic; }
    // A press the rules accepted is Judged against the nearest target (its grade from the error,
    // for the feedback); one they ignored is Stray.
    Judgement OnPress(const Press& press) override;
    void Expire(double, std::vector<Judgement>&) override {}

private:
    std::vector<TimingTarget> _targets;
    std::function<bool(const Press&)> _rules;
    GradeBounds _bounds;
};

}  // namespace game
