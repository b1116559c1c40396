#pragma once
// Small value ids for engine objects: a slot index and a generation. A stale id is detected
// (its generation no longer matches), never dereferenced.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Object;

// The table of live objects; main thread only.
namespace ObjectTable {

namespace detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// One table for the process: ids stay unique across worlds, so a handle kept from an earlier
// world tests false instead of naming an object of the next one. It lives in the header so
// that the liveness test, run for every handle use, inlines to two loads and compares.
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
inline Table table;
}  // namespace detail

ObjectId Register(Object* object);
void Unregister(ObjectId id);
inline bool IsAlive(ObjectId id) {
    const auto& slots = detail::table.slots;
    return id.generation != 0 && id.index < slots.size() && slots[id.index].generation == id.generation &&
           slots[id.index].object != nullptr;
}
Object* Resolve(ObjectId id);
size_t LiveCount();
}  // namespace ObjectTable

}  // namespace engine
