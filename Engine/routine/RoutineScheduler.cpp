/*
 * Runs coroutines in steps: Start stores an entry and runs it to its first wait, then StepFrame
 * and StepFixed resume the entries whose wait Ready finds to be over. The wait sits in the promise
 * of the innermost awaited routine, written there by the await_suspend functions and cleared by
 * Resume. Finish marks an ended or stopped entry and destroys its frame, and Compact erases the
 * entry later, when no step is on the stack.
 */
#include "Engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "Engine/core/Component.h"
#include "Engine/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    std::terminate();
}

namespace detail {
double ScaledNow() {
    World* w = World::Current();
    return w ? w->time().time : 0.0;
}
double UnscaledNow() {
    World* w = World::Current();
    return w ? w->time().unscaledTime : 0.0;
}
int64_t FrameNow() {
    World* w = World::Current();
    return w ? w->time().frameCount : 0;
}
int64_t FixedStepsNow() {
    World* w = World::Current();
    return w ? w->time().fixedStepCount : 0;
}
// With no current world nothing counts as running, so WaitForRoutine goes on at once.
bool RoutineIsRunning(uint64_t id) {
    World* w = World::Current();
    return w && w->routines().IsRunning(id);
}
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    // A wait due at 1.0 that wakes at 1.03 and is followed in the same step by a 1 second wait is
    // next due at 2.0, not 2.03. The carry needs the same clock: a realtime wake does not pass its
    // deadline to a scaled wait.
    bool carry = p.lastWakeFrame == detail::FrameNow() && p.lastWakeScaled;
    double base = carry ? p.lastWakeDeadline : detail::ScaledNow();
    p.wait = {RoutineWait::Kind::ScaledTime, base + seconds, 0, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    bool carry = p.lastWakeFrame == detail::FrameNow() && !p.lastWakeScaled;
    double base = carry ? p.lastWakeDeadline : detail::UnscaledNow();
    p.wait = {RoutineWait::Kind::UnscaledTime, base + seconds, 0, {}};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (e->handle) e->handle.destroy();
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = owner ? owner->Id() : ObjectId{};
    entry->ownerPtr = owner;
    entry->handle = routine.Release();
    // The entry is on the heap, so this pointer holds even if the first step starts other routines
    // and _entries reallocates.
    Entry* e = entry.get();
    _entries.push_back(std::move(entry));
    Coroutine c{e->id};
    Resume(*e);
    return c;
}

void RoutineScheduler::Resume(Entry& e) {
    if (e.stopped || !e.handle) return;
    Routine::Handle inner = Routine::Innermost(e.handle);
    auto& p = inner.promise();
    const RoutineWait& w = p.wait;
    if (w.kind == RoutineWait::Kind::ScaledTime || w.kind == RoutineWait::Kind::UnscaledTime) {
        p.lastWakeDeadline = w.deadline;
        p.lastWakeScaled = w.kind == RoutineWait::Kind::ScaledTime;
        p.lastWakeFrame = detail::FrameNow();
    } else {
        // No real frame has this number, so a wait begun in this step counts from the current
        // time.
        p.lastWakeFrame = -1;
    }
    p.wait = {};
    e.lastStepFrame = detail::FrameNow();
    e.running = true;
    ++_depth;
    // The inner frame may be gone when this returns, because a finished child resumes its parent,
    // which then destroys it. From here on only the outermost handle is used.
    inner.resume();
    --_depth;
    e.running = false;
    if (e.stopped || e.handle.done()) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    e.stopped = true;
    _anyFinished = true;
    // A routine that stops itself is still executing its frame; Resume calls Finish again once the
    // step has returned.
    if (e.running) return;  // destroyed once it suspends
    if (e.handle) {
        auto h = e.handle;
        // Cleared before the destroy, so that destructors run by the frame cannot reach the handle
        // through this entry.
        e.handle = {};
        h.destroy();
    }
}

void RoutineScheduler::Stop(Coroutine c) {
    if (!c) return;
    for (auto& e : _entries)
        if (e->id == c.id && !e->stopped) {
            Finish(*e);
            return;
        }
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Indexed because destroying a frame runs destructors, which may add entries.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (!e.stopped && (owner == nullptr || e.ownerPtr == owner)) Finish(e);
    }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (auto& e : _entries)
        if (e->id == id) return !e->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries)
        n += e->stopped ? 0 : 1;
    return n;
}

bool RoutineScheduler::Ready(const Entry& e, bool fixedStep) const {
    const RoutineWait& w = Routine::Innermost(e.handle).promise().wait;
    const TimeState& t = _world.time();
    // Tested before the once-per-frame rule, so several physics steps in one frame can each resume
    // a routine. A wait begun at count 7 ends at count 8.
    if (fixedStep) return w.kind == RoutineWait::Kind::FixedStep && t.fixedStepCount > w.fixedStepAtWait;
    if (e.lastStepFrame == t.frameCount) return false;  // at most one step per frame
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledTime:
            // The small tolerance lets a clock sum that rounds to just under the deadline count as
            // reached.
            return t.time + 1e-9 >= w.deadline;
        case RoutineWait::Kind::UnscaledTime:
            return t.unscaledTime + 1e-9 >= w.deadline;
        case RoutineWait::Kind::Predicate:
            return !w.predicate || w.predicate();
        case RoutineWait::Kind::FixedStep:
        case RoutineWait::Kind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::StepFrame() {
    // Routines started during this pass lie past n; Start has already run their first step.
    const size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.stopped) continue;
        // Checked before Ready, so a predicate is not called after its owner has gone.
        if (e.owner && !ObjectTable::IsAlive(e.owner)) {
            Finish(e);
            continue;
        }
        if (Ready(e, false)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::StepFixed() {
    const size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.stopped) continue;
        if (e.owner && !ObjectTable::IsAlive(e.owner)) {
            Finish(e);
            continue;
        }
        if (Ready(e, true)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A nested call must not erase entries that a Resume further up the stack still refers to;
    // _anyFinished stays set, so a later pass erases them.
    if (_depth > 0 || !_anyFinished) return;
    _anyFinished = false;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

}  // namespace engine
