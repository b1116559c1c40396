/*
 * Holds the component methods that animation events may call by name, and calls them. Invoke works
 * in two passes: it collects handles and copies of the calls, then runs them, so that called code
 * may change the components or the entries.
 */
#include "Engine/tween/anim/AnimationEventRegistry.h"

#include <utility>

#include "Engine/core/GameObject.h"

namespace engine {

void AnimationEventRegistry::Add(Entry e) {
    for (Entry& old : _entries)
        if (old.method == e.method && old.type == e.type) {
            old = std::move(e);
            return;
        }
    _entries.push_back(std::move(e));
}

bool AnimationEventRegistry::Knows(std::string_view method) const {
    for (const Entry& e : _entries)
        if (e.method == method) return true;
    return false;
}

int AnimationEventRegistry::Invoke(GameObject& go, std::string_view method) const {
    // Who to call is settled first: a called method may add components or register methods.
    std::vector<std::pair<Handle<Component>, std::function<void(Component&)>>> calls;
    for (const auto& c : go.components()) {
        if (!c->IsAlive()) continue;
        for (const Entry& e : _entries)
            if (e.method == method && e.accepts(*c)) {
                calls.emplace_back(Handle<Component>(c.get()), e.call);
                // One call per component: where a type and its base both registered the name, the
                // entry registered first wins.
                break;
            }
    }
    int called = 0;
    for (auto& [target, call] : calls)
        if (Component* c = target.Get()) {
            call(*c);
            ++called;
        }
    return called;
}

}  // namespace engine
