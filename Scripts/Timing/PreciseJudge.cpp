/*
 * Matches each press to the nearest open target and turns targets left behind into misses. OnPress
 * and Expire share the judged flags and the index of the first open target, so a target is settled
 * once, by whichever comes first. Both rely on the targets being in time order to stop their scans
 * early.
 */
#include "Timing/PreciseJudge.h"

#include <algorithm>
#include <cmath>

namespace game {

// The flags are sized from the member list, not the moved-from parameter; this needs _targets to
// stay declared before _judged.
PreciseJudge::PreciseJudge(std::vector<TimingTarget> targets, GradeBounds bounds)
    : _targets(std::move(targets)), _judged(_targets.size(), false), _bounds(bounds) {
    std::stable_sort(_targets.begin(), _targets.end(),
                     [](const TimingTarget& a, const TimingTarget& b) { return a.time < b.time; });
}

Judgement PreciseJudge::OnPress(const Press& press) {
    Judgement j;
    j.press = press.kind;
    size_t best = _targets.size();
    double bestOff = 0;
    for (size_t i = _firstOpen; i < _targets.size(); ++i) {
        const TimingTarget& t = _targets[i];
        if (t.time - press.time > _bounds.window) break;  // later ones are farther still
        // Judged targets can still lie in the scanned range, because _firstOpen passes only an
        // unbroken run of them.
        if (_judged[i]) continue;
        if (press.kind == PressKind::Dash && t.kind != TimingTarget::Kind::Gap) continue;
        const double off = std::abs(press.time - t.time);
        if (off > _bounds.window) continue;
        // The nearest wins; of two equally near, the earlier.
        if (best == _targets.size() || off < bestOff) {
            best = i;
            bestOff = off;
        }
    }
    // The gap must be taken before _lastHit moves on. Every hit press moves it, including one that
    // judges a target.
    const double sinceLastHit = press.time - _lastHit;
    if (press.kind == PressKind::Hit) _lastHit = press.time;
    if (best == _targets.size()) {  // stray
        // With no target near, hits at 1.0, 1.1 and 1.2 s after a long pause go as follows: the
        // first is calm, the second raises the count to 1 and is forgiven, the third makes it 2
        // and costs a life.
        if (press.kind == PressKind::Hit && sinceLastHit < kMashGap)
            j.costsLife = ++_straysSinceTarget > kForgivenStrays;
        return Tally(j);
    }
    _straysSinceTarget = 0;
    _judged[best] = true;
    while (_firstOpen < _targets.size() && _judged[_firstOpen])
        ++_firstOpen;
    j.kind = Judgement::Kind::Judged;
    j.target = _targets[best];
    j.error = press.time - j.target.time;
    // The default window reaches past the ok bound, so a press 0.15 s off uses up its target and
    // still grades as a Miss.
    j.grade = GradeFor(j.error, _bounds);
    return Tally(j);
}

void PreciseJudge::Expire(double now, std::vector<Judgement>& missed) {
    for (size_t i = _firstOpen; i < _targets.size(); ++i) {
        // The edge is still open, matching OnPress: a target at 2.0 s with a 0.18 s window is
        // missed only once now is past 2.18.
        if (_targets[i].time + _bounds.window >= now) break;
        if (_judged[i]) continue;
        _judged[i] = true;
        _straysSinceTarget = 0;
        Judgement j;
        j.kind = Judgement::Kind::Missed;
        j.target = _targets[i];
        missed.push_back(Tally(j));
    }
    while (_firstOpen < _targets.size() && _judged[_firstOpen])
        ++_firstOpen;
}

}  // namespace game
