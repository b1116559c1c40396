#pragma once
// The type test behind the lookups by type (GetComponent<T> and its kin): a component is a T
// when its type is T or derives from T. Game code asks this every frame, so the usual answers
// come without a dynamic_cast: the exact type by comparing type identities, and any type met
// before from a short list of what it turned out to be (how types relate never changes while
// the program runs).
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine::detail {

template <class T, class C>
T* ComponentAs(C* c) {
    const std::type_info* type = &typeid(*c);
    if constexpr (requires { static_cast<T*>(c); })
        if (type == &typeid(T)) return static_cast<T*>(c);
    // One list per thread, so that no lock is needed; it holds a few types.
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    for (const auto& [seen, isT] : known)
        if (seen == type) return isT ? dynamic_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.emplace_back(type, t != nullptr);
    return t;
}

}  // namespace engine::detail
