#pragma once
// The Precise rules: a press within the window of the nearest unjudged target judges it, graded
// by its error; a target left unpressed is a Miss once its window has closed; a press with no
// target in reach is a stray press (it breaks the combo and scores nothing). A dash press
// judges only gaps: in a gap's window it clears the gap like a hit, elsewhere it is stray.
//
// Mashing: the ±135 ms window is wider than the time between presses of a player hammering HIT
// ten times a second, so with strays free such a player would clear every target. A stray hit
// that comes hard on the heels of the hit press before it (closer than `kMashGap`) can only come
// from hammering: the first such one between two targets is forgiven (a finger's bounce), every
// further one costs a life as a miss does. Strays at a calmer pace (tapping along with the
// music) cost nothing, and stray dash presses stay free: the dash is also the movement.
#include <vector>

#include "Timing/Judge.h"
#include "Timing/TimingTarget.h"

namespace game {

class PreciseJudge final : public Judge {
public:
    explicit PreciseJudge(std::vector<TimingTarget> targets, GradeBounds bounds = {});

    // A stray hit closer than this to the hit press before it is a hammered one.
    static constexpr double kMashGap = 0.25;
    // Hammered stray hits between two targets that cost nothing.
    static constexpr int32_t kForgivenStrays = 1;

    JudgeMode mode() const override { return JudgeMode::Precise; }
    Judgement OnPress(const Press& press) override;
    void Expire(double now, std::vector<Judgement>& missed) override;

    const std::vector<TimingTarget>& targets() const { return _targets; }
    bool IsJudged(size_t target) const { return _judged[target]; }
    const GradeBounds& bounds() const { return _bounds; }

private:
    std::vector<TimingTarget> _targets;  // in time order
    std::vector<bool> _judged;
    size_t _firstOpen = 0;           // no target before this one is still unjudged
    int32_t _straysSinceTarget = 0;  // hammered stray hits since a target was last judged
    double _lastHit = -1e300;        // music time of the latest hit press
    GradeBounds _bounds;
};

}  // namespace game
