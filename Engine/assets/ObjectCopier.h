#pragma once
// Copies an object tree (a template, or live scene objects): objects, transforms of the same
// kind, components of registered types with their listed fields. References that point into the
// copied tree are moved onto the copy; references outside it are kept.
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/World.h"

namespace engine {

class ObjectCopier {
public:
    // `scene` is GameObject::kActiveScene for live copies, kTemplateScene for copies inside a
    // template being built.
    ObjectCopier(World& world, ComponentRegistry& registry, int scene)
        : _world(world), _registry(registry), _scene(scene) {}

    // Copies `original` and its descendants under `parent`, the root named `rootName`, with the
    // original's local placement. A live copy's root is left inactive (no hooks have run); the
    // caller places it and then gives it the original's active flag.
    GameObject* Copy(GameObject* original, Transform* parent, std::string rootName);

    // The copy of an object of the original tree, or null.
    Object* CopyOf(const Object* original) const;
    // Components that could not be copied because their type is not registered.
    const std::vector<std::string>& skipped() const { return _skipped; }

private:
    GameObject* CopyNode(GameObject* src, Transform* parent, std::string name, bool root);

    struct PendingComponent {
        const ComponentType* type;
        const Component* src;
        Component* dst;
    };
    struct PendingTransform {
        const TransformType* type;
        const Transform* src;
        Transform* dst;
    };

    World& _world;
    ComponentRegistry& _registry;
    int _scene;
    std::unordered_map<const Object*, Object*> _map;
    std::vector<PendingComponent> _components;
    std::vector<PendingTransform> _transforms;
    std::vector<std::string> _skipped;
};

}  // namespace engine
