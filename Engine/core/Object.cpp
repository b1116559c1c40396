/*
 * Releases the object's id on destruction; after MarkDestroyed the id is already stale and
 * Unregister ignores it.
 */
#include "Engine/core/Object.h"

namespace engine {

Object::~Object() {
    ObjectTable::Unregister(_id);
}

}  // namespace engine
