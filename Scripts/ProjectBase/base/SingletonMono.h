#pragma once
// Base of the scene-component managers: the instance is a component the engine owns, made on
// demand when none is alive, or registered by its own creation hook when a scene brings one.
#include <string>

#include "ProjectBase/EngineApi.h"

namespace game {

template <class T>
class SingletonMono : public Component {
public:
    static T* Instance() {
        Handle<T>& instance = Slot();
        if (instance) return instance.Get();
        World* w = World::Current();
        if (!w) return nullptr;
        GameObject* go = w->CreateGameObject(std::string(T::kTypeName));
        // The creation hook below runs inside AddComponent and registers the new component.
        T* made = go->AddComponent<T>();
        instance = Handle<T>(made);
        return instance.Get();
    }

    // The registered instance, or null; unlike Instance() it never makes one.
    static T* Existing() {
        Handle<T>& instance = Slot();
        return instance ? instance.Get() : nullptr;
    }

    static void DestroyInstance() {
        Handle<T>& instance = Slot();
        if (!instance) return;
        Destroy(instance->gameObject());
        // Cleared at once: a new T made later in this frame is accepted.
        instance.Reset();
    }

protected:
    // Creation hook: the first live T stays registered; a second one loses its whole object.
    void Awake() override {
        Handle<T>& instance = Slot();
        if (instance && instance.Get() != this) {
            DestroyImmediate(gameObject());
            return;
        }
        instance = Handle<T>(static_cast<T*>(this));
        // Only the singleton's own object survives: on a child it leaves its parent (keeping its
        // place in the world) rather than keeping the parent's whole tree alive across loads.
        if (transform()->parent()) transform()->SetParent(nullptr, true);
        DontDestroyOnLoad(gameObject());
    }

private:
    struct InstanceSlot {
        Handle<T> instance;
    };
    static Handle<T>& Slot() {
        if (World* w = World::Current()) {
            auto& slot = w->SingletonSlot<InstanceSlot>();
            if (!slot) slot = std::make_unique<InstanceSlot>();
            return slot->instance;
        }
        static Handle<T> none;
        none.Reset();
        return none;
    }
};

}  // namespace game
