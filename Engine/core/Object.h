#pragma once
// Base of scene objects and components: a name and an id in the object table.
#include <string>

#include "Engine/core/ObjectId.h"

namespace engine {

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // The liveness test: false once the engine has destroyed the object.
    bool IsAlive() const { return ObjectTable::IsAlive(_id); }
    int GetInstanceID() const { return static_cast<int>(_id.index); }

    std::string name;

protected:
    Object() : _id(ObjectTable::Register(this)) {}
    // Turns every handle to this object false; the memory stays until the frame ends.
    void MarkDestroyed() { ObjectTable::Unregister(_id); }

private:
    friend class World;
    ObjectId _id;
};

}  // namespace engine
