#pragma once
// A widget event (a button's click, a slider's new value): a list of removable callbacks.
#include <algorithm>
#include <vector>

#include "Engine/core/Callback.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    void AddListener(Callback<Args...> listener) { _listeners.push_back(std::move(listener)); }
    // Removes every listener equal to this one (same receiver and method, or a copy of it).
    void RemoveListener(const Callback<Args...>& listener) {
        _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    }
    void RemoveAllListeners() { _listeners.clear(); }
    // Calls the listeners in the order they were added. Listeners added or removed by a
    // listener take effect from the next call.
    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        auto snapshot = _listeners;
        for (auto& l : snapshot)
            l(args...);
    }
    size_t listenerCount() const { return _listeners.size(); }

private:
    std::vector<Callback<Args...>> _listeners;
};

}  // namespace engine
