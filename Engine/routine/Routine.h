#pragma once
// Resumable routines as C++20 coroutines. A routine is owned by the component that started it;
// its first step runs inside StartCoroutine, up to its first wait.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledTime, UnscaledTime, FixedStep, Predicate };
    Kind kind = Kind::None;
    double deadline = 0;              // ScaledTime / UnscaledTime
    int64_t fixedStepAtWait = 0;      // FixedStep: resumes at the first step after this count
    std::function<bool()> predicate;  // Predicate
};

// A routine may await another: `co_await Child();` runs the child's first step at once, and the
// parent goes on, in the same step, when the child returns. The scheduler keeps only the outermost
// routine; it resumes and asks the innermost one, so the child's waits are the parent's. Stopping
// the parent (or its owner going away) destroys its frame, and with it the child it awaits.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        // Deadline of the time wait that woke this routine, and the frame it woke in: a wait
        // started in that same step begins from the old deadline, so overshoot carries over.
        double lastWakeDeadline = 0;
        int64_t lastWakeFrame = -1;
        bool lastWakeScaled = true;
        Handle parent;  // the routine awaiting this one, if any
        Handle child;   // the routine this one awaits, if any

        // When a child ends, its parent goes on at once; an outermost routine returns to the
        // scheduler.
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) const noexcept {
                if (Handle p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    // Awaiting a routine owns it until it ends.
    class ChildAwaiter;
    ChildAwaiter operator co_await() && noexcept;

    // The routine that is running or suspended at the bottom of `h`'s chain of awaited children.
    static Handle Innermost(Handle h) {
        while (h && h.promise().child)
            h = h.promise().child;
        return h;
    }

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_h); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

class Routine::ChildAwaiter {
public:
    explicit ChildAwaiter(Routine child) : _child(std::move(child)) {}
    bool await_ready() const noexcept { return !_child._h; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        _parent = parent;
        _child._h.promise().parent = parent;
        parent.promise().child = _child._h;
        return _child._h;  // the child's first step runs now
    }
    void await_resume() noexcept {
        if (_parent) _parent.promise().child = {};
    }

private:
    Routine _child;
    Handle _parent;
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept {
    return ChildAwaiter(std::move(*this));
}

// Identifies a running routine for StopCoroutine; 0 is "none".
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

namespace detail {
// Helpers implemented in RoutineScheduler.cpp; they read the current world's clocks.
double ScaledNow();
double UnscaledNow();
int64_t FrameNow();
int64_t FixedStepsNow();
bool RoutineIsRunning(uint64_t id);
}  // namespace detail

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::NextFrame, 0, 0, {}};
    }
    void await_resume() const noexcept {}
};

// Resumes once the scaled frame clock has advanced by `seconds` (stands still at time scale 0).
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once the unscaled clock has advanced by `seconds` (runs through time scale 0).
struct WaitForSecondsRealtime {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes right after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::FixedStep, 0, detail::FixedStepsNow(), {}};
    }
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds, else in the first routine step where it does.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {RoutineWait::Kind::Predicate, 0, 0, predicate};
    }
    void await_resume() const noexcept {}
};

// Waits until another running routine has ended.
struct WaitForRoutine {
    Coroutine routine;
    bool await_ready() const { return !detail::RoutineIsRunning(routine.id); }
    void await_suspend(Routine::Handle h) const {
        uint64_t id = routine.id;
        h.promise().wait = {RoutineWait::Kind::Predicate, 0, 0,
                            [id] { return !detail::RoutineIsRunning(id); }};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
