#pragma once
// Small value ids for engine objects: a slot index and a generation. A stale id is detected
// (its generation no longer matches), never dereferenced.
#include <cstddef>
#include <cstdint>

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
ObjectId Register(Object* object);
void Unregister(ObjectId id);
bool IsAlive(ObjectId id);
Object* Resolve(ObjectId id);
size_t LiveCount();
}  // namespace ObjectTable

}  // namespace engine
