#pragma once
// An operation that completes in a later frame (asynchronous loads), awaitable by routines.
#include <functional>
#include <memory>
#include <vector>

#include "Engine/routine/Routine.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : _progress; }
    // Runs `fn` when the operation completes (at once if it already has).
    void OnCompleted(std::function<void()> fn) {
        if (_done)
            fn();
        else
            _completed.push_back(std::move(fn));
    }
    void SetProgress(float p) { _progress = p; }
    void Complete() {
        if (_done) return;
        _done = true;
        auto fns = std::move(_completed);
        for (auto& f : fns)
            f();
    }

private:
    bool _done = false;
    float _progress = 0;
    std::vector<std::function<void()>> _completed;
};

// co_await WaitFor(op): resumes once the operation is done.
inline WaitUntil WaitFor(std::shared_ptr<AsyncOperation> op) {
    return WaitUntil{[op] { return !op || op->isDone(); }};
}

}  // namespace engine
