#pragma once
// One kind of pooled object: an inactive holder object under the pool root, and the objects
// parked in it, oldest first.
#include <deque>
#include <string>

#include "ProjectBase/EngineApi.h"

namespace game {

class PoolData {
public:
    // Makes the holder object `name` under `poolRoot`, keeping its world placement.
    PoolData(const std::string& name, GameObject* poolRoot);

    // Deactivates `obj` and parks it under the holder, keeping its world placement.
    void PushPoolObj(GameObject* obj);
    // The object parked longest, taken out, active, under `parent` (the scene's root when null)
    // at the world position it was parked at, with local scale one; null when none is left.
    GameObject* GetPoolObj(Transform* parent = nullptr);

    // True while something parked here is still alive; objects destroyed meanwhile are dropped.
    bool HasObj();

    Handle<GameObject> fatherObj;
    std::deque<Handle<GameObject>> poolList;
};

}  // namespace game
