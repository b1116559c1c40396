#include <vector>

#include "Engine/core/ObjectId.h"

namespace engine::ObjectTable {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// One table for the process: ids stay unique across worlds, so a handle kept from an earlier
// world tests false instead of naming an object of the next one.
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& Get() {
    static Table table;
    return table;
}
}  // namespace

ObjectId Register(Object* object) {
    Table& t = Get();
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
    Table& t = Get();
    if (!IsAlive(id)) return;
    Slot& s = t.slots[id.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

bool IsAlive(ObjectId id) {
    const Table& t = Get();
    return id.generation != 0 && id.index < t.slots.size() && t.slots[id.index].generation == id.generation &&
           t.slots[id.index].object != nullptr;
}

Object* Resolve(ObjectId id) { return IsAlive(id) ? Get().slots[id.index].object : nullptr; }

size_t LiveCount() { return Get().live; }

}  // namespace engine::ObjectTable
