/*
 * Passes creation, activation, attachment and lookup on to the world. The static calls go through
 * World::Current() and give null or an empty list when there is none, while the member calls use
 * the world stored at construction.
 */
#include "Engine/core/GameObject.h"

#include "Engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string n, int scene) : _world(&world), _scene(scene) {
    name = std::move(n);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    World* w = World::Current();
    return w ? w->CreateGameObject(std::move(name)) : nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || !IsAlive()) return;
    _activeSelf = active;
    _world->UpdateHierarchyActive(this);
}

// Takes ownership. The owner is set and the component stored before the world is told, so hooks
// run from there can already use gameObject() and find the component by type.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->name = name;
    _components.push_back(std::move(c));
    _world->OnComponentAttached(raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    return w ? w->Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    if (!w) return nullptr;
    auto all = w->FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    World* w = World::Current();
    return w ? w->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace engine
