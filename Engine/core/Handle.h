#pragma once
// A handle to an engine object: tests false once the object is destroyed.
#include <cassert>
#include <type_traits>

#include "Engine/core/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : _id(p ? p->Id() : ObjectId{}), _ptr(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) : _id(o.Id()), _ptr(o.Raw()) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const { return _ptr && ObjectTable::IsAlive(_id) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a dead handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Handle& o) const { return _id == o._id; }
    bool operator==(std::nullptr_t) const { return !Get(); }
    ObjectId Id() const { return _id; }
    // The pointer as stored, live or not; for identity only.
    T* Raw() const { return _ptr; }
    void Reset() { *this = Handle(); }

    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

private:
    ObjectId _id;
    T* _ptr = nullptr;
};

// The liveness test on a raw pointer kept from this frame.
template <class T>
bool IsAlive(const T* p) {
    return p && p->IsAlive();
}

}  // namespace engine
