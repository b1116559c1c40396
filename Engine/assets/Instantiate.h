#pragma once
// Copies of templates and of live scene objects. A copy is named after the original with
// "(Clone)", carries the original's objects, tag, active flags, transform kind and placement
// and its components' listed fields; references inside the original point into the copy.
// The copy's creation hooks run before the call returns (for an active copy).
#include <type_traits>

#include "Engine/core/GameObject.h"
#include "Engine/core/Math.h"

namespace engine {

// At the root of the active scene: a template by its own local placement, a live object where
// the original is in the world.
GameObject* Instantiate(GameObject* original);
// Under `parent` by the original's local placement, or keeping its world placement when
// `instantiateInWorldSpace` is set.
GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace = false);
// At a world position and rotation, at the root or under `parent`.
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent);

namespace detail {
// The component of `copy` that stands where `component` stands on `original`.
Component* CounterpartIn(GameObject* copy, const GameObject* original, const Component* component);
}  // namespace detail

// Copies the component's whole object; gives the copy's component of the same place and type.
template <class T, class... Args>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Args&&... args) {
    if (!original || !original->IsAlive()) return nullptr;
    GameObject* from = original->gameObject();
    GameObject* copy = Instantiate(from, std::forward<Args>(args)...);
    return copy ? static_cast<T*>(detail::CounterpartIn(copy, from, original)) : nullptr;
}

}  // namespace engine
