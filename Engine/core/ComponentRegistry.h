#pragma once
// Component types by registered name: how to make one, and (added by the data layer) how to
// read, write and copy its fields. Each engine folder and the game register their types once
// at boot: registry.Register<SpriteRenderer>("SpriteRenderer").
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Service.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
};

class ComponentRegistry : public Service {
public:
    template <class T>
    void Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType t;
        t.name = std::string(name);
        t.type = std::type_index(typeid(T));
        t.create = [] { return std::make_unique<T>(); };
        Add(std::move(t));
    }
    const ComponentType* FindByName(std::string_view name) const {
        for (auto& t : _types)
            if (t.name == name) return &t;
        return nullptr;
    }
    const ComponentType* FindByType(std::type_index type) const {
        for (auto& t : _types)
            if (t.type == type) return &t;
        return nullptr;
    }
    const std::vector<ComponentType>& types() const { return _types; }

private:
    void Add(ComponentType t) {
        for (auto& e : _types)
            if (e.name == t.name) {
                e = std::move(t);
                return;
            }
        _types.push_back(std::move(t));
    }
    std::vector<ComponentType> _types;
};

}  // namespace engine
