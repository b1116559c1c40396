#pragma once
// The parts a tween's steps are made of. Engine-internal, but public so that other engine
// folders can add property tweens of their own types (see PropertyTween.h).
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/core/Handle.h"
#include "Engine/tween/Ease.h"

namespace engine::tween_detail {

// Ends that fall within a microsecond of a duration count as reached, so that a duration
// written as a decimal (0.1 s) ends on the frame a person expects and not one frame late.
inline constexpr double kEndSlack = 1e-6;

// Tells a running part whether its tween was ended by a callback meanwhile; every part that
// calls out checks it and unwinds at once.
struct RunGuard {
    const bool* ended = nullptr;
    bool Stopped() const { return ended && *ended; }
};

class Tweener {
public:
    virtual ~Tweener() = default;
    // Moves on by dt seconds. Returns the time it did not use (>= 0) once it has reached its
    // end, or a negative number while it still runs.
    virtual double Advance(double dt, const RunGuard& guard) = 0;
    // Makes it ready for another round; an incremental round starts where this one ended.
    virtual void Rewind(bool incremental) = 0;
    // Writes back the values it first started from and forgets all progress (Restart).
    virtual void Restore() = 0;
    // Seconds for one pass.
    virtual double Duration() const = 0;
    virtual void SetCurve(Ease) {}
    // The objects it writes to, for liveness tests and stopping by target.
    virtual void CollectTargets(std::vector<ObjectId>&) const {}

    // ---- rounds that nobody sees ----
    // A part whose value is a function of its time alone, and which ends where it began, need
    // not be played round after round while its target is far out of sight: the service stops
    // advancing it and later counts the time on in one go, with the same sums the advances
    // would have made, so it comes back in exactly the phase it would have had.
    //
    // True when the last advance wrote nothing because the target was far out of sight.
    virtual bool OutOfSight() const { return false; }
    // Checks again, without moving on: true while the target stays far out of sight.
    virtual bool StillOutOfSight() { return false; }
    // Moves on by each of `count` steps in turn, writing nothing; returns the rounds it
    // completed meanwhile. Only asked of a part that said OutOfSight.
    virtual int SkipSteps(const double* /*steps*/, size_t /*count*/) { return 0; }
    // Writes the value for the time reached (after skipped steps, when it stops there).
    virtual void Show() {}
};

// Animates one property from its value when the part starts to a target value. TAccess names
// the target type (Target), the value type (Value, with + - and * float) and static
// Get(const Target&) / Set(Target&, Value); it may add Aim(from, to) to adjust the target
// once the start is known (the short way round for angles).
template <class TAccess>
class PropertyTweener final : public Tweener {
public:
    using Target = typename TAccess::Target;
    using Value = typename TAccess::Value;

    PropertyTweener(Target* target, Value to, float duration)
        : _target(target), _to(to), _duration(std::max(0.0f, duration)) {}

    double Advance(double dt, const RunGuard&) override {
        _elapsed += dt;
        Target* t = _target.Get();
        if (!_begun) Begin(t);
        bool done = _elapsed + kEndSlack >= _duration;
        // A destroyed target is left alone; the service ends the tween at its next update.
        if (t) {
            if (done)
                TAccess::Set(*t, _to);
            else
                TAccess::Set(
                    *t, _from + (_to - _from) * EaseValue(_ease, static_cast<float>(_elapsed / _duration)));
        }
        return done ? std::max(0.0, _elapsed - _duration) : -1;
    }
    void Rewind(bool incremental) override {
        if (incremental && _begun) {
            Value change = _to - _from;
            _from = _to;
            _to = _to + change;
        }
        _elapsed = 0;
    }
    void Restore() override {
        if (_begun) {
            _from = _originFrom;
            _to = _originTo;
            if (Target* t = _target.Get()) TAccess::Set(*t, _from);
        }
        _elapsed = 0;
    }
    double Duration() const override { return _duration; }
    void SetCurve(Ease ease) override { _ease = ease; }
    void CollectTargets(std::vector<ObjectId>& out) const override { out.push_back(_target.Id()); }

private:
    void Begin(Target* t) {
        _begun = true;
        if (t) {
            _from = TAccess::Get(*t);
            if constexpr (requires(Value v) { TAccess::Aim(v, v); }) _to = TAccess::Aim(_from, _to);
        } else {
            _from = _to;
        }
        _originFrom = _from;
        _originTo = _to;
    }

    Handle<Target> _target;
    Value _to;
    Value _from{};
    Value _originFrom{};
    Value _originTo{};
    double _duration;
    double _elapsed = 0;
    Ease _ease = kDefaultEase;
    bool _begun = false;
};

// A pause.
class IntervalTweener final : public Tweener {
public:
    explicit IntervalTweener(float seconds) : _duration(std::max(0.0f, seconds)) {}
    double Advance(double dt, const RunGuard&) override {
        _elapsed += dt;
        return _elapsed + kEndSlack >= _duration ? std::max(0.0, _elapsed - _duration) : -1;
    }
    void Rewind(bool) override { _elapsed = 0; }
    void Restore() override { _elapsed = 0; }
    double Duration() const override { return _duration; }

private:
    double _duration;
    double _elapsed = 0;
};

// A call that takes no time; once per round.
class CallbackTweener final : public Tweener {
public:
    explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}
    double Advance(double dt, const RunGuard&) override {
        if (!_called) {
            _called = true;  // first, so that a re-entrant finish from inside does not call again
            if (_fn) _fn();
        }
        return dt;
    }
    void Rewind(bool) override { _called = false; }
    void Restore() override { _called = false; }
    double Duration() const override { return 0; }

private:
    std::function<void()> _fn;
    bool _called = false;
};

}  // namespace engine::tween_detail
