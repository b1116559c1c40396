/*
 * Plays a tween's steps in order and passes the time one step leaves over to the next, within a
 * single call. In the time results a negative value means "still running or stopped by the guard",
 * while zero or more is unused time. Each call that may run callbacks is followed by a guard
 * check, so a tween ended from inside one goes no further. A whole tween can itself be wrapped as
 * a part, so timelines nest and leftover time passes through each level alike.
 */
#include "Engine/tween/TweenBody.h"

#include <algorithm>
#include <limits>

namespace engine::tween_detail {

bool RunCallbacks(const std::vector<std::function<void()>>& list, const RunGuard& guard) {
    // By index and by copy: a callback may add callbacks to this very list.
    for (size_t i = 0; i < list.size(); ++i) {
        // Adding to the list can move its storage, which would destroy a function still running in
        // place; the copy outlives that.
        std::function<void()> fn = list[i];
        if (fn) fn();
        if (guard.Stopped()) return false;
    }
    return true;
}

// ---------------------------------------------------------------- TweenBody

void TweenBody::AddStep(std::unique_ptr<Tweener> part) {
    Step s;
    s.duration = part->Duration();
    s.parts.push_back(std::move(part));
    s.done.push_back(0);
    _steps.push_back(std::move(s));
}

void TweenBody::AddToLastStep(std::unique_ptr<Tweener> part) {
    if (_steps.empty()) {
        AddStep(std::move(part));
        return;
    }
    Step& s = _steps.back();
    s.duration = std::max(s.duration, part->Duration());
    s.parts.push_back(std::move(part));
    s.done.push_back(0);
}

// Parts that end in this call report their leftover, and the smallest belongs to the longest part:
// with parts of 0.2 and 0.5 s and a dt of 0.6, 0.4 and 0.1 are left and 0.1 is returned. Parts
// that ended in earlier calls are skipped through `done`.
double TweenBody::AdvanceStep(Step& step, double dt, const RunGuard& guard) {
    double least = -1;
    bool running = false;
    for (size_t i = 0; i < step.parts.size(); ++i) {
        if (step.done[i]) continue;
        double left = step.parts[i]->Advance(dt, guard);
        if (guard.Stopped()) return -1;
        if (left >= 0) {
            step.done[i] = 1;
            least = least < 0 ? left : std::min(least, left);
        } else {
            running = true;
        }
    }
    if (running) return -1;
    // The step ends with its longest part: what that part left over goes to the next step.
    return least < 0 ? dt : least;
}

double TweenBody::Advance(double dt, const RunGuard& guard) {
    for (;;) {
        while (_current < _steps.size()) {
            double left = AdvanceStep(_steps[_current], dt, guard);
            if (guard.Stopped() || left < 0) return -1;
            dt = left;
            ++_current;
        }
        ++_loopsDone;
        if (_loops >= 0 && _loopsDone >= std::max(1, _loops)) return dt;
        // Reached only when another round follows, so the last round's end values stay in place.
        RewindSteps(_mode == LoopMode::Incremental);
        _current = 0;
        // A round that takes no time would go round forever in one frame: one per frame then.
        if (RoundDuration() <= 0) return -1;
    }
}

void TweenBody::RewindSteps(bool incremental) {
    for (Step& s : _steps) {
        std::fill(s.done.begin(), s.done.end(), 0);
        for (auto& p : s.parts)
            p->Rewind(incremental);
    }
}

// Clears the round count too, unlike the rewind between rounds in Advance, which must keep
// counting.
void TweenBody::Rewind(bool incremental) {
    RewindSteps(incremental);
    _current = 0;
    _loopsDone = 0;
}

void TweenBody::Restore() {
    for (size_t i = _steps.size(); i-- > 0;) {
        Step& s = _steps[i];
        for (size_t j = s.parts.size(); j-- > 0;)
            s.parts[j]->Restore();
        std::fill(s.done.begin(), s.done.end(), 0);
    }
    _current = 0;
    _loopsDone = 0;
}

void TweenBody::SetLoops(int count, LoopMode mode) {
    _loops = count < 0 ? -1 : std::max(1, count);
    _mode = mode;
}

// With 3 rounds done the limit becomes 4, which the round in progress reaches when it ends. An
// endless body given infinite time would otherwise never leave Advance's loop.
void TweenBody::MakeCurrentRoundLast() {
    _loops = _loopsDone + 1;
}

Tweener* TweenBody::SoleEndlessPart() const {
    if (_loops >= 0 || _steps.size() != 1 || _steps[0].parts.size() != 1) return nullptr;
    return _steps[0].parts[0].get();
}

double TweenBody::RoundDuration() const {
    double d = 0;
    for (const Step& s : _steps)
        d += s.duration;
    return d;
}

double TweenBody::TotalDuration() const {
    return RoundDuration() * std::max(1, _loops);
}

bool TweenBody::IsSinglePart() const {
    return _steps.size() == 1 && _steps[0].parts.size() == 1 && _loops == 1;
}

// Leaves this body without steps. A body with more rounds is refused, since the bare part would
// lose them.
std::unique_ptr<Tweener> TweenBody::TakeSinglePart() {
    if (!IsSinglePart()) return nullptr;
    auto part = std::move(_steps[0].parts[0]);
    _steps.clear();
    return part;
}

void TweenBody::CollectTargets(std::vector<ObjectId>& out) const {
    for (const Step& s : _steps)
        for (auto& p : s.parts)
            p->CollectTargets(out);
}

// ---------------------------------------------------------------- NestedTweener

NestedTweener::NestedTweener(TweenBody body, std::vector<std::function<void()>> onPlay,
                             std::vector<std::function<void()>> onComplete)
    : _body(std::move(body)), _onPlay(std::move(onPlay)), _onComplete(std::move(onComplete)) {
    // Inside a sequence a round without end would never let the next step begin.
    if (_body.loops() < 0) _body.SetLoops(1, LoopMode::Restart);
}

double NestedTweener::Advance(double dt, const RunGuard& guard) {
    if (!_started) {
        _started = true;
        if (!RunCallbacks(_onPlay, guard)) return -1;
    }
    double left = _body.Advance(dt, guard);
    if (guard.Stopped() || left < 0) return -1;
    if (!RunCallbacks(_onComplete, guard)) return -1;
    return left;
}

void NestedTweener::Rewind(bool incremental) {
    _body.Rewind(incremental);
    // Makes the play callbacks run again in each round of the enclosing sequence.
    _started = false;
}

void NestedTweener::Restore() {
    _body.Restore();
    _started = false;
}

}  // namespace engine::tween_detail
