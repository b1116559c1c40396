/*
 * Keeps one kind's parked objects as a queue of handles: PushPoolObj adds at the back, GetPoolObj
 * takes from the front. The handles do not keep objects alive, so HasObj clears out dead ones
 * before each take.
 */
#include "ProjectBase/ObjectPool/PoolData.h"

#include <algorithm>

namespace game {

PoolData::PoolData(const std::string& name, GameObject* poolRoot) {
    World* world = World::Current();
    if (!world) return;
    GameObject* holder = world->CreateGameObject(name);
    if (poolRoot && poolRoot->IsAlive()) holder->transform()->SetParent(poolRoot->transform(), true);
    fatherObj = Handle<GameObject>(holder);
}

void PoolData::PushPoolObj(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    Handle<GameObject> h(obj);
    // Parked twice, it would be handed out twice.
    if (std::find(poolList.begin(), poolList.end(), h) != poolList.end()) return;
    obj->SetActive(false);
    poolList.push_back(h);
    if (fatherObj) obj->transform()->SetParent(fatherObj->transform(), true);
}

bool PoolData::HasObj() {
    std::erase_if(poolList, [](const Handle<GameObject>& h) { return !h; });
    return !poolList.empty();
}

GameObject* PoolData::GetPoolObj(Transform* parent) {
    // HasObj has just dropped the dead handles, so the front one is alive.
    if (!HasObj()) return nullptr;
    GameObject* obj = poolList.front().Get();
    poolList.pop_front();
    obj->SetActive(true);
    obj->transform()->SetParent(parent, true);
    // Reparenting with world placement kept can change the local scale, so it is reset afterwards.
    obj->transform()->SetLocalScale(Vector3::One());
    return obj;
}

}  // namespace game
