/*
 * Hands out object ids from reusable slots: Register fills a slot, and Unregister empties it and
 * raises its generation, so ids given out earlier stop resolving even once the slot is reused.
 */
#include <vector>

#include "Engine/core/ObjectId.h"

namespace engine::ObjectTable {

namespace {
detail::Table& Get() {
    return detail::table;
}
}  // namespace

ObjectId Register(Object* object) {
    detail::Table& t = Get();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void Unregister(ObjectId id) {
    detail::Table& t = Get();
    // A repeated call stops here; otherwise the slot would enter the free list twice and two
    // objects could share it.
    if (!IsAlive(id)) return;
    detail::Slot& s = t.slots[id.index];
    s.object = nullptr;
    // Skips 0 on wrap-around, as that generation means no object.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

Object* Resolve(ObjectId id) {
    return IsAlive(id) ? Get().slots[id.index].object : nullptr;
}

size_t LiveCount() {
    return Get().live;
}

}  // namespace engine::ObjectTable
