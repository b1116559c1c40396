/*
 * Hands out parked objects by kind and falls back to loading the template through ResManager.
 * GetObj and TStoreObj both drop kinds with a dead holder before their lookup, so a kind lost in a
 * scene load counts as absent and the next store gives it a new holder.
 */
#include "ProjectBase/ObjectPool/ObjectPool.h"

#include "ProjectBase/ResManager/ResManager.h"

namespace game {

ObjectPool::ObjectPool() {
    Root();
}

std::string ObjectPool::KindName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

GameObject* ObjectPool::Root() {
    if (!objPool)
        if (World* world = World::Current())
            objPool = Handle<GameObject>(world->CreateGameObject("GameObject Pool"));
    return objPool.Get();
}

void ObjectPool::DropStaleKinds() {
    std::erase_if(pool, [](auto& kind) { return !kind.second.fatherObj; });
}

void ObjectPool::GetObj(const std::string& path, ObjCallback callback, Transform* parent, bool ifAsync) {
    std::string kind = KindName(path);
    DropStaleKinds();
    if (auto it = pool.find(kind); it != pool.end() && it->second.HasObj()) {
        GameObject* obj = it->second.GetPoolObj(parent);
        if (callback) callback(obj);
        return;
    }
    if (ifAsync) {
        ResManager::Instance().LoadAsync<GameObject>(
            path,
            [kind, callback = std::move(callback)](GameObject* made) {
                // The name becomes the kind, so that a caller passing obj->name to TStoreObj files
                // the object where GetObj looks for it.
                if (made) made->name = kind;
                if (callback) callback(made);
            },
            parent);
        return;
    }
    GameObject* made = ResManager::Instance().Load<GameObject>(path, parent);
    if (made) made->name = kind;
    if (callback) callback(made);
}

void ObjectPool::TStoreObj(const std::string& objName, GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    DropStaleKinds();
    auto it = pool.find(objName);
    // A kind gets its entry and holder on its first store, not when GetObj loads a copy.
    if (it == pool.end()) it = pool.emplace(objName, PoolData(objName + " obj", Root())).first;
    it->second.PushPoolObj(obj);
}

void ObjectPool::Clear() {
    pool.clear();
}

}  // namespace game
