/*
 * Routes a component's calls to the object that holds it and, through that object, to its world,
 * which is told of enable changes and starts and stops routines.
 */
#include "Engine/core/Component.h"

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"

namespace engine {

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}
// Needs an attached component: the owner pointer is null until AttachComponent sets it.
World& Component::world() const {
    return _gameObject->world();
}
const std::string& Component::tag() const {
    return _gameObject->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return _gameObject->tag == t;
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    // On an inactive or destroyed object only the flag changes, and the world is not told.
    if (!IsAlive() || !_gameObject->activeInHierarchy()) return;
    World& w = world();
    if (on)
        w.EnableComponent(this);
    else
        w.DisableComponent(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!IsAlive()) return {};
    return world().routines().Start(this, std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) {
    if (_gameObject) world().routines().Stop(routine);
}
void Component::StopAllCoroutines() {
    if (_gameObject) world().routines().StopAll(this);
}

}  // namespace engine
