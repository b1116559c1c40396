/*
 * Copies an object tree in two phases. CopyNode first walks the originals, making bare objects and
 * components, recording each pair in the map and queueing the ones with fields to copy. Copy then
 * parents the finished tree and runs the queues, with the map redirecting references. The map and
 * queues are not cleared afterwards, so each tree needs a fresh copier.
 */
#include "Engine/assets/ObjectCopier.h"

#include <typeinfo>

namespace engine {

GameObject* ObjectCopier::Copy(GameObject* original, Transform* parent, std::string rootName) {
    if (!original || !original->IsAlive()) return nullptr;
    GameObject* root = CopyNode(original, nullptr, std::move(rootName), true);
    // Parented once whole: a copy made under the original itself must not copy itself.
    if (parent) root->transform()->SetParent(parent, false);
    // Fields last, once every object of the copy exists for the references to land on.
    ObjectRemap remap = [this](Object* o) -> Object* {
        // A reference to something outside the tree is not in the map and stays as it was, whereas
        // CopyOf answers null for it.
        auto it = _map.find(o);
        return it == _map.end() ? o : it->second;
    };
    for (auto& t : _transforms)
        t.type->CopyFields(*t.src, *t.dst, &remap);
    for (auto& c : _components)
        c.type->CopyFields(*c.src, *c.dst, &remap);
    return root;
}

Object* ObjectCopier::CopyOf(const Object* original) const {
    auto it = _map.find(original);
    return it == _map.end() ? nullptr : it->second;
}

GameObject* ObjectCopier::CopyNode(GameObject* src, Transform* parent, std::string name, bool root) {
    Transform* srcT = src->transform();
    const TransformType* kind = _registry.FindTransformByType(typeid(*srcT));
    if (!kind) {
        _skipped.push_back(std::string("transform ") + srcT->TypeName());
        // An unregistered transform kind falls back to a plain Transform, so the object and its
        // children are still copied.
        kind = _registry.FindTransformByType(typeid(Transform));
    }
    GameObject* go = _world.CreateObject(std::move(name), root ? nullptr : parent, kind->create(), _scene);
    const bool live = _scene != GameObject::kTemplateScene;
    // A live copy stays inactive until it is whole, so that no hook sees it half made.
    if (root && live) go->SetActive(false);
    // Children take their own flag at once, because the inactive root above them holds their hooks
    // back. Inside a template the root takes its flag here too.
    if (!root || !live) go->SetActive(src->activeSelf());
    go->tag = src->tag;

    Transform* t = go->transform();
    t->SetLocalPosition(srcT->localPosition());
    t->SetLocalRotation(srcT->localRotation());
    t->SetLocalScale(srcT->localScale());
    _map[src] = go;
    _map[srcT] = t;
    // After the fallback the two types differ, and the kind's fields must not be copied between
    // them.
    if (kind->fields && typeid(*t) == typeid(*srcT)) _transforms.push_back({kind, srcT, t});

    for (const auto& c : src->components()) {
        if (c.get() == srcT || !c->IsAlive()) continue;
        const ComponentType* type = _registry.FindByType(typeid(*c));
        if (!type) {
            _skipped.push_back(typeid(*c).name());
            continue;
        }
        Component* copy = go->AttachComponent(type->create());
        copy->SetEnabled(c->enabled());
        _map[c.get()] = copy;
        _components.push_back({type, c.get(), copy});
    }
    // Taken by value, so the recursion walks a fixed list of children.
    const std::vector<Transform*> children = srcT->children();
    for (Transform* child : children) {
        if (!child->IsAlive()) continue;
        GameObject* childGo = child->gameObject();
        CopyNode(childGo, t, childGo->name, false);
    }
    return go;
}

}  // namespace engine
