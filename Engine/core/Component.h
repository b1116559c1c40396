#pragma once
// The script-component base: every component's hooks, its enabled switch and its routines.
#include <string>
#include <vector>

#include "Engine/core/Handle.h"
#include "Engine/core/Object.h"
#include "Engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    World& world() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component; its first step runs before this returns.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Hooks run by the engine. Awake: when the component is created (inside AddComponent) or
    // when its object first becomes active. Start: once, before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the component, so the frame loop stops calling it: only
    // components that override these pay for them. An override must not call the base.
    virtual void Update() { _noUpdate = true; }
    virtual void FixedUpdate() { _noFixedUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Pointer routines, started when the primary button goes down over the object's collider
    // and when it is released after such a press.
    virtual Routine OnMouseDown() { return {}; }
    virtual Routine OnMouseUp() { return {}; }

    // The registered type name (the class's own name for registered types).
    virtual const char* TypeName() const { return "Component"; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not since
    bool _destroying = false;
    bool _noUpdate = false;
    bool _noFixedUpdate = false;
};

}  // namespace engine
