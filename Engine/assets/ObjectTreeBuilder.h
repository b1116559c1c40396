#pragma once
// Builds object trees from template and scene files (the format is in FORMAT.md): objects are
// made first, then every field is read, so that a reference may name an object further down
// the file. A file that fails anywhere leaves nothing behind: every object made so far is
// destroyed before any hook of it has run.
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/World.h"
#include "Engine/persist/JsonValue.h"

namespace engine {

class ResourceStore;

class ObjectTreeBuilder final : public JsonReferences {
public:
    // `scene` is GameObject::kTemplateScene for a template, kActiveScene for a scene file.
    ObjectTreeBuilder(ResourceStore& store, World& world, ComponentRegistry& registry, int scene);

    // A template file: one object tree; the root is named `defaultName` unless the file names it.
    GameObject* BuildTemplate(const Json& file, const std::string& defaultName, std::string& error);
    // A scene file: {"objects": [...]}. Live objects get their creation hooks once all are made.
    bool BuildScene(const Json& file, std::string& error);

    const std::vector<GameObject*>& roots() const { return _roots; }

    bool ReadObject(const Json& value, const TypeInfo& handle, Object*& out, std::string& error) override;
    bool ReadAsset(const Json& value, const TypeInfo& asset, std::shared_ptr<void>& out,
                   std::string& error) override;

private:
    struct ComponentEntry {
        const ComponentType* type;
        Component* component;
        const Json* json;
    };
    struct Node {
        GameObject* go = nullptr;
        std::string path;  // "Root/Panel/Button", for messages
        const TransformType* transformType = nullptr;
        const Json* transformBlock = nullptr;
        std::vector<ComponentEntry> components;
    };

    // Makes the object of `entry` (element `index` of the parent's `list`) and its descendants.
    bool Create(const Json& entry, Transform* parent, const std::string& parentPath,
                const std::string& defaultName, int depth, const char* list, size_t index);
    bool Fill(const Node& node);
    bool FillTransform(const Node& node);
    void Activate();
    void Abandon();
    bool Fail(const std::string& path, const std::string& problem);
    GameObject* FindByPath(std::string_view path) const;
    Object* Pick(GameObject* go, const TypeInfo& handle, const Json& value, std::string& error) const;

    ResourceStore& _store;
    World& _world;
    ComponentRegistry& _registry;
    int _scene;
    bool _live;
    std::vector<Node> _nodes;
    std::vector<GameObject*> _roots;
    std::vector<bool> _rootActive;
    mutable std::unordered_map<std::string, GameObject*> _rootsByName;  // made on the first reference
    std::string _error;
};

}  // namespace engine
