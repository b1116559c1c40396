#pragma once
// The Precise rules: a press within the window of the nearest unjudged target judges it, graded
// by its error; a target left unpressed is a Miss once its window has closed; a press with no
// target in reach is a stray press (it breaks the combo and scores nothing). A dash press
// judges only gaps: in a gap's window it clears the gap like a hit, elsewhere it is stray.
#include <vector>

#include "Timing/Judge.h"
#include "Timing/TimingTarget.h"

namespace game {

class PreciseJudge final : public Judge {
public:
    explicit PreciseJudge(std::vector<TimingTarget> targets, GradeBounds bounds = {});

    JudgeMode mode() const override { return JudgeMode::Precise; }
    Judgement OnPress(const Press& press) override;
    void Expire(double now, std::vector<Judgement>& missed) override;

    const std::vector<TimingTarget>& targets() const { return _targets; }
    bool IsJudged(size_t target) const { return _judged[target]; }
    const GradeBounds& bounds() const { return _bounds; }

private:
    std::vector<TimingTarget> _targets;  // in time order
    std::vector<bool> _judged;
    size_t _firstOpen = 0;  // no target before this one is still unjudged
    GradeBounds _bounds;
};

}  // namespace game
