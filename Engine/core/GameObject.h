#pragma once
// A scene object: name, tag, active flag, a transform and a list of components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/ComponentCast.h"
#include "Engine/core/Object.h"
#include "Engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an object at the root of the current world's active scene.
    static GameObject* Create(std::string name = "GameObject");

    Transform* transform() const { return _transform; }
    World& world() const { return *_world; }

    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component; its creation hook runs before this returns when the object is active.
    // The result may already be destroyed if that hook destroyed it (test it with IsAlive).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && t->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // The first active object with this name, in any loaded scene.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // True for objects of a template: they are never updated or found.
    bool isTemplate() const { return _scene == kTemplateScene; }
    bool survivesSceneLoad() const { return _scene == kPersistentScene; }

    static constexpr int kActiveScene = 0;
    static constexpr int kPersistentScene = -1;
    static constexpr int kTemplateScene = -2;

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, int scene);

    // Visits this object and its descendants in hierarchy order until `fn` returns false.
    template <class F>
    bool Walk(bool includeInactive, F&& fn) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!fn(*this)) return false;
        for (Transform* child : _transform->children())
            if (!child->gameObject()->Walk(includeInactive, fn)) return false;
        return true;
    }

    World* _world;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    int _scene = kActiveScene;
    size_t _slot = 0;  // where the world keeps it in its table of objects
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
