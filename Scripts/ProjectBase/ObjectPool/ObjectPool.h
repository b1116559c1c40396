#pragma once
// Reuse of scene objects made from templates: GetObj hands out a parked object of the template's
// kind or loads a new one; TStoreObj parks an object again under its kind's name.
//
//     ObjectPool::Instance().GetObj("Prefabs/Bullet", [](GameObject* b) { ... });   // later frame
//     ObjectPool::Instance().TStoreObj(bullet->name, bullet);                       // "Bullet"
//
// Parked objects stay inactive under a holder "<kind> obj" below the root "GameObject Pool".
// The root is an object of the scene that was current when it was made; after a scene load has
// destroyed it, the pool makes a new root and forgets the kinds whose objects died with it.
#include <functional>
#include <string>
#include <unordered_map>

#include "ProjectBase/ObjectPool/PoolData.h"
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class ObjectPool : public SingletonBase<ObjectPool> {
public:
    using ObjCallback = std::function<void(GameObject*)>;

    // Makes the pool root in the current scene.
    ObjectPool();

    // Delivers an object of the kind of `path` (its last segment): a parked one at once, else a
    // new copy of the template, renamed to the kind, in a later frame (`ifAsync`) or at once.
    // The callback gets null when there is no template at `path`.
    void GetObj(const std::string& path, ObjCallback callback, Transform* parent = nullptr,
                bool ifAsync = true);
    // Parks `obj` under the kind `objName`; a dead object is ignored.
    void TStoreObj(const std::string& objName, GameObject* obj);
    // Forgets every kind and parked object; no object is destroyed or moved.
    void Clear();

    // The last segment of a resource path: "Prefabs/Bullet" -> "Bullet".
    static std::string KindName(const std::string& path);

    std::unordered_map<std::string, PoolData> pool;
    Handle<GameObject> objPool;

private:
    // Drops the kinds whose holder has died (a scene load), and dead objects from the others.
    void DropStaleKinds();
    GameObject* Root();
};

}  // namespace game
