#pragma once
// Component types by registered name: how to make one and, from the type's Fields(), how to
// read, write and copy its fields. Each engine folder and the game register their types once
// at boot: registry.Register<SpriteRenderer>("SpriteRenderer"). Transform kinds register the
// same way (RegisterTransform<RectTransform>("RectTransform")), so that files can make them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Reflection.h"
#include "Engine/core/Service.h"
#include "Engine/core/Transform.h"

namespace engine {

// While a tree is copied: the copy of an object of the original tree, or the object itself
// when it lies outside that tree.
using ObjectRemap = std::function<Object*(Object*)>;

void CopyValue(const TypeInfo& type, void* dst, const void* src, const ObjectRemap* remap);

// Copies the listed fields of a record; other members keep what the constructor gave them.
inline void CopyFields(const TypeInfo& record, void* dst, const void* src, const ObjectRemap* remap) {
    for (const FieldInfo& f : record.fields)
        CopyValue(f.type(), f.address(dst), f.Address(src), remap);
}

// Copies one value. Records held by pointer are copied deeply (as their dynamic type), assets
// are shared, handles that point into the copied tree are moved onto the copy.
inline void CopyValue(const TypeInfo& type, void* dst, const void* src, const ObjectRemap* remap) {
    switch (type.kind) {
        case TypeKind::Record:
            CopyFields(type, dst, src, remap);
            return;
        case TypeKind::List: {
            const TypeInfo& e = type.element();
            size_t n = type.count(src);
            if (!type.resize) {
                if (type.assign) type.assign(dst, src);
                return;
            }
            type.resize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(e, type.at(dst, i), type.at(const_cast<void*>(src), i), remap);
            return;
        }
        case TypeKind::Array: {
            const TypeInfo& e = type.element();
            for (size_t i = 0; i < type.fixedCount; ++i)
                CopyValue(e, type.at(dst, i), type.at(const_cast<void*>(src), i), remap);
            return;
        }
        case TypeKind::Map: {
            struct Ctx {
                const TypeInfo* map;
                void* dst;
                const ObjectRemap* remap;
            } ctx{&type, dst, remap};
            if (dst == src) return;
            type.clear(dst);
            type.forEach(src, &ctx, [](void* c, const void* k, const void* v) {
                auto& x = *static_cast<Ctx*>(c);
                CopyValue(x.map->element(), x.map->emplace(x.dst, k), v, x.remap);
            });
            return;
        }
        case TypeKind::Pointer: {
            HeldObject from = type.held(src);
            if (!from.object) {
                type.reset(dst);
                return;
            }
            if (!from.type) {
                // An unregistered dynamic type cannot be copied deeply; a shared pointer is shared.
                if (type.assign)
                    type.assign(dst, src);
                else
                    type.reset(dst);
                return;
            }
            HeldObject to =
                type.make(dst, from.type == &type.pointee() ? std::string_view{} : from.type->name);
            if (to.object) CopyFields(*to.type, to.object, from.object, remap);
            return;
        }
        case TypeKind::Handle: {
            Object* o = type.getObject(src);
            if (o && remap && *remap) {
                Object* moved = (*remap)(o);
                if (moved && type.setObject(dst, moved)) return;
            }
            type.setObject(dst, o);
            return;
        }
        default:
            if (type.assign) type.assign(dst, src);
            return;
    }
}

struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    // The type's fields (null when it lists none) and the component seen as its own type.
    const TypeInfo* fields = nullptr;
    void* (*record)(Component*) = nullptr;

    // Copies the listed fields of `src` onto `dst` (both of this type).
    void CopyFields(const Component& src, Component& dst, const ObjectRemap* remap) const {
        if (fields) engine::CopyFields(*fields, record(&dst), record(const_cast<Component*>(&src)), remap);
    }
};

// A kind of transform that a file may ask for: the block key "rectTransform" makes a
// "RectTransform". Its own listed fields come on top of the position, rotation and scale.
struct TransformType {
    std::string name;
    std::string fileKey;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Transform>()> create;
    const TypeInfo* fields = nullptr;
    void* (*record)(Transform*) = nullptr;

    void CopyFields(const Transform& src, Transform& dst, const ObjectRemap* remap) const {
        if (fields) engine::CopyFields(*fields, record(&dst), record(const_cast<Transform*>(&src)), remap);
    }
};

class ComponentRegistry : public Service {
public:
    ComponentRegistry() { RegisterTransform<Transform>("Transform"); }

    template <class T>
    void Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "transforms register with RegisterTransform");
        ComponentType t;
        t.name = std::string(name);
        t.type = std::type_index(typeid(T));
        t.create = [] { return std::make_unique<T>(); };
        if constexpr (RecordType<T>) {
            t.fields = &TypeOf<T>();
            t.record = [](Component* c) -> void* { return static_cast<T*>(c); };
        }
        Add(std::move(t));
    }
    // A transform kind; its file key is the name with a lower-case first letter.
    template <class T>
    void RegisterTransform(std::string_view name) {
        static_assert(std::is_base_of_v<Transform, T>);
        TransformType t;
        t.name = std::string(name);
        t.fileKey = t.name;
        if (!t.fileKey.empty() && t.fileKey[0] >= 'A' && t.fileKey[0] <= 'Z')
            t.fileKey[0] = char(t.fileKey[0] - 'A' + 'a');
        t.type = std::type_index(typeid(T));
        t.create = [] { return std::make_unique<T>(); };
        if constexpr (RecordType<T>) {
            t.fields = &TypeOf<T>();
            t.record = [](Transform* c) -> void* { return static_cast<T*>(c); };
        }
        for (auto& e : _transforms)
            if (e.name == t.name) {
                e = std::move(t);
                return;
            }
        _transforms.push_back(std::move(t));
    }

    const ComponentType* FindByName(std::string_view name) const {
        auto it = _byName.find(std::string(name));
        return it == _byName.end() ? nullptr : &_types[it->second];
    }
    const ComponentType* FindByType(std::type_index type) const {
        auto it = _byType.find(type);
        return it == _byType.end() ? nullptr : &_types[it->second];
    }
    const std::vector<ComponentType>& types() const { return _types; }

    const TransformType* FindTransformByName(std::string_view name) const {
        for (auto& t : _transforms)
            if (t.name == name) return &t;
        return nullptr;
    }
    const TransformType* FindTransformByKey(std::string_view key) const {
        for (auto& t : _transforms)
            if (t.fileKey == key) return &t;
        return nullptr;
    }
    const TransformType* FindTransformByType(std::type_index type) const {
        for (auto& t : _transforms)
            if (t.type == type) return &t;
        return nullptr;
    }
    const std::vector<TransformType>& transformTypes() const { return _transforms; }

private:
    void Add(ComponentType t) {
        if (auto it = _byName.find(t.name); it != _byName.end()) {
            ComponentType& old = _types[it->second];
            _byType.erase(old.type);
            _byType[t.type] = it->second;
            old = std::move(t);
            return;
        }
        size_t index = _types.size();
        _byName[t.name] = index;
        _byType[t.type] = index;
        _types.push_back(std::move(t));
    }
    std::vector<ComponentType> _types;
    std::unordered_map<std::string, size_t> _byName;
    std::unordered_map<std::type_index, size_t> _byType;
    std::vector<TransformType> _transforms;
};

}  // namespace engine
