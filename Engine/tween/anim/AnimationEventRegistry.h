#pragma once
// Which methods animation events may call, by name, per component type. A component type
// registers each callable method once at boot:
//
//     world.Get<AnimationEventRegistry>().Register<EffectObj>("AnimMethod", &EffectObj::AnimMethod);
//
// An event then calls that method on every component of the player's object whose type (or a
// base of it) registered the name.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Service.h"

namespace engine {

class GameObject;

class AnimationEventRegistry : public Service {
public:
    template <class T>
    void Register(std::string_view method, void (T::*fn)()) {
        static_assert(std::is_base_of_v<Component, T>, "animation events call methods of components");
        Entry e;
        e.method = std::string(method);
        e.type = std::type_index(typeid(T));
        e.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        e.call = [fn](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
        };
        Add(std::move(e));
    }

    bool Knows(std::string_view method) const;
    // Calls `method` on each component of `go` that takes it, in component order (each at most
    // once, enabled or not); returns how many were called.
    int Invoke(GameObject& go, std::string_view method) const;

private:
    struct Entry {
        std::string method;
        std::type_index type = std::type_index(typeid(void));
        bool (*accepts)(const Component&) = nullptr;
        std::function<void(Component&)> call;
    };
    // A second registration of the same type and name replaces the first.
    void Add(Entry e);
    std::vector<Entry> _entries;
};

}  // namespace engine
