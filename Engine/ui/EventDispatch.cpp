/*
 * Finds the UI components that take an event and calls them, either on one object or on the
 * nearest one up its parent chain. An object counts as a handler only while it is alive and active
 * in the hierarchy, with a component that passes Takes. Events go to a single object: once a
 * handler is found, ancestors above it are not told.
 */
#include "Engine/ui/EventDispatch.h"

#include <vector>

#include "Engine/core/GameObject.h"
#include "Engine/ui/UIComponent.h"

namespace engine {

namespace {
bool Takes(const UIComponent& c, EventTriggerType kind) {
    return c.isActiveAndEnabled() && c.HandlesEvent(kind);
}
}  // namespace

bool HasEventHandler(const GameObject& go, EventTriggerType kind) {
    if (!go.IsAlive() || !go.activeInHierarchy()) return false;
    for (auto& c : go.components())
        if (auto* u = dynamic_cast<UIComponent*>(c.get()); u && Takes(*u, kind)) return true;
    return false;
}

GameObject* FindEventHandler(GameObject* from, EventTriggerType kind) {
    if (!from || !from->IsAlive()) return nullptr;
    for (Transform* t = from->transform(); t; t = t->parent())
        if (HasEventHandler(*t->gameObject(), kind)) return t->gameObject();
    return nullptr;
}

bool SendUIEvent(GameObject* go, EventTriggerType kind, BaseEventData& data) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    // Handlers are gathered first: one may add components to the object or destroy it.
    std::vector<Handle<UIComponent>> handlers;
    for (auto& c : go->components())
        if (auto* u = dynamic_cast<UIComponent*>(c.get()); u && Takes(*u, kind)) handlers.emplace_back(u);
    // Checked again before each call, since an earlier handler may have destroyed or disabled this
    // one.
    for (auto& h : handlers)
        if (UIComponent* u = h.Get(); u && Takes(*u, kind)) u->OnEvent(kind, data);
    // True means that handlers were found at the start, even if some were skipped by the second
    // check.
    return !handlers.empty();
}

GameObject* SendUIEventUpwards(GameObject* from, EventTriggerType kind, BaseEventData& data) {
    GameObject* target = FindEventHandler(from, kind);
    if (target) SendUIEvent(target, kind, data);
    return target;
}

}  // namespace engine
