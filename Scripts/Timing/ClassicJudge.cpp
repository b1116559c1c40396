#include "Timing/ClassicJudge.h"

#include <cmath>

namespace game {

ClassicJudge::ClassicJudge(std::vector<TimingTarget> targets, std::function<bool(const Press&)> rules,
                           GradeBounds bounds)
    : _targets(std::move(targets)), _rules(std::move(rules)), _bounds(bounds) {}

Judgement ClassicJudge::OnPress(const Press& press) {
    Judgement j;
    j.press = press.kind;
    if (!_rules || !_rules(press)) return Tally(j);
    const TimingTarget* nearest = nullptr;
    for (const TimingTarget& t : _targets)
        if (!nearest || std::abs(press.time - t.time) < std::abs(press.time - nearest->time)) nearest = &t;
    j.kind = Judgement::Kind::Judged;
    if (nearest) {
        j.target = *nearest;
        j.error = press.time - nearest->time;
    }
    // Counted by the rules, so never a Miss here however far off: the grade shows the timing.
    j.grade = GradeFor(j.error, _bounds);
    if (j.grade == Grade::Miss) j.grade = Grade::Ok;
    return Tally(j);
}

}  // namespace game
