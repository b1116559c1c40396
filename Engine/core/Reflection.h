#pragma once
// Field reflection by member pointers: a type lists its fields once, in declaration order,
//
//     struct BeatData {
//         float time = 0;
//         bool is_beat = false;
//         static constexpr std::string_view kTypeName = "BeatData";
//         static constexpr auto Fields() {
//             return std::tuple{engine::Field("time", &BeatData::time),
//                               engine::Field("is_beat", &BeatData::is_beat)};
//         }
//     };
//
// and every consumer (JSON files, templates and scenes, the preference store) walks that list.
// A derived type repeats its base's list first: std::tuple_cat(Base::Fields(), std::tuple{...}).
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Engine/core/Handle.h"
#include "Engine/core/Math.h"

namespace engine {

template <class C, class M>
struct FieldDesc {
    using Class = C;
    using Type = M;
    std::string_view name;
    M C::*member;
};

template <class C, class M>
constexpr FieldDesc<C, M> Field(std::string_view name, M C::*member) {
    return {name, member};
}

template <class T>
concept Reflectable = requires {
    T::Fields();
};

template <class T>
concept NamedType = requires {
    T::kTypeName;
};

// The type's own name, as written by its kTypeName.
template <NamedType T>
constexpr std::string_view TypeNameOf() {
    return T::kTypeName;
}

// Calls fn(name, field) for each field of obj, in declaration order.
template <Reflectable T, class F>
void ForEachField(T& obj, F&& fn) {
    std::apply([&](auto... fd) { (fn(fd.name, obj.*(fd.member)), ...); }, T::Fields());
}
template <Reflectable T, class F>
void ForEachField(const T& obj, F&& fn) {
    std::apply([&](auto... fd) { (fn(fd.name, obj.*(fd.member)), ...); }, T::Fields());
}

// Calls fn(descriptor) for each field of T, without an object.
template <Reflectable T, class F>
void ForEachFieldDesc(F&& fn) {
    std::apply([&](auto... fd) { (fn(fd), ...); }, T::Fields());
}

}  // namespace engine

// ---------------------------------------------------------------- runtime type descriptions
//
// TypeOf<T>() describes a value type at run time: its kind, its own name and, for a record, its
// fields with their declared types in declaration order. One description serves every walker:
// JSON files, template and scene files, object copying and the preference store.
//
// Kinds: bool; integers; floating point; enums (as integers); std::string; records (a type with
// Fields(), or one described by ExternalFields<T>, as Vector2, Vector3, Quaternion and Color are);
// std::vector and std::array; std::set and std::unordered_set; std::map and std::unordered_map
// with string or integer keys; shared_ptr / unique_ptr to a record (its dynamic type is found
// among the types given to RegisterDerivedType<Base, Derived>()); Handle<T> (a reference to a
// scene object, transform or component); shared_ptr to any other class (an asset: a sprite, a
// clip, a text). Any other type is opaque: copied by assignment, never read from a file.
namespace engine {

class GameObject;
class Transform;

// The field list of a type that cannot carry its own Fields(); specialise it next to the type.
template <class T>
struct ExternalFields;

template <>
struct ExternalFields<Vector2> {
    static constexpr std::string_view kTypeName = "Vector2";
    static constexpr auto Fields() { return std::tuple{Field("x", &Vector2::x), Field("y", &Vector2::y)}; }
};
template <>
struct ExternalFields<Vector3> {
    static constexpr std::string_view kTypeName = "Vector3";
    static constexpr auto Fields() {
        return std::tuple{Field("x", &Vector3::x), Field("y", &Vector3::y), Field("z", &Vector3::z)};
    }
};
template <>
struct ExternalFields<Quaternion> {
    static constexpr std::string_view kTypeName = "Quaternion";
    static constexpr auto Fields() {
        return std::tuple{Field("x", &Quaternion::x), Field("y", &Quaternion::y), Field("z", &Quaternion::z),
                          Field("w", &Quaternion::w)};
    }
};
template <>
struct ExternalFields<Color> {
    static constexpr std::string_view kTypeName = "Color";
    static constexpr auto Fields() {
        return std::tuple{Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b),
                          Field("a", &Color::a)};
    }
};

template <class T>
concept HasExternalFields = requires {
    ExternalFields<T>::Fields();
};
template <class T>
concept RecordType = Reflectable<T> || HasExternalFields<T>;

// Serialisation hooks a record may define; the JSON walker calls them around each record.
template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
    t.OnAfterDeserialize();
};

template <class T>
constexpr auto FieldsOf() {
    if constexpr (Reflectable<T>)
        return T::Fields();
    else
        return ExternalFields<T>::Fields();
}

enum class TypeKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Record,
    List,
    Array,
    Set,
    Map,
    Pointer,
    Handle,
    Asset,
    Opaque
};

struct TypeInfo;
using TypeRef = const TypeInfo& (*)();

struct FieldInfo {
    std::string_view name;
    TypeRef type;
    void* (*address)(void* object);
    const void* Address(const void* object) const { return address(const_cast<void*>(object)); }
};

// A record held by a pointer field, as its dynamic type; `type` is null when that type was
// never registered.
struct HeldObject {
    void* object = nullptr;
    const TypeInfo* type = nullptr;
};

// Everything a walker needs of a type; which members are set depends on `kind`.
struct TypeInfo {
    TypeKind kind = TypeKind::Opaque;
    std::string_view name;  // short name: "Int32", "Single", "String", "Boolean", a record's kTypeName
    std::type_index type = typeid(void);

    // Every kind (null when the type is not default-constructible or not copyable).
    void* (*create)() = nullptr;
    void (*destroy)(void*) = nullptr;
    void (*assign)(void* dst, const void* src) = nullptr;

    // Int, Enum: set returns false when the value does not fit.
    bool isUnsigned = false;
    int64_t (*getInt)(const void*) = nullptr;
    bool (*setInt)(void*, int64_t) = nullptr;
    // Float: set returns false when a finite value does not fit.
    double (*getFloat)(const void*) = nullptr;
    bool (*setFloat)(void*, double) = nullptr;

    // Record.
    std::vector<FieldInfo> fields;
    void (*beforeSerialize)(void*) = nullptr;
    void (*afterDeserialize)(void*) = nullptr;

    // List, Array, Set, Map: `element` is the value type, `key` the map's key type.
    TypeRef element = nullptr;
    TypeRef key = nullptr;
    size_t fixedCount = 0;  // Array
    using Visit = void (*)(void* context, const void* key, const void* value);
    size_t (*count)(const void*) = nullptr;
    void (*forEach)(const void*, void* context, Visit visit) = nullptr;  // key is null but for maps
    void (*clear)(void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;               // List
    void* (*at)(void*, size_t) = nullptr;                  // List, Array
    void (*insert)(void*, const void* element) = nullptr;  // Set
    void* (*emplace)(void*, const void* key) = nullptr;    // Map: the value under key, made when absent

    // Pointer: `pointee` is the declared record type.
    TypeRef pointee = nullptr;
    bool polymorphic = false;
    bool shared = false;
    HeldObject (*held)(const void*) = nullptr;
    // Puts a new object of the named type (empty: the declared type) into the field.
    HeldObject (*make)(void*, std::string_view typeName) = nullptr;
    void (*reset)(void*) = nullptr;
    const char* (*heldRawName)(const void*) = nullptr;  // the compiler's name of the held type

    // Handle: `target` is T of Handle<T>.
    std::type_index target = typeid(void);
    Object* (*getObject)(const void*) = nullptr;  // the live object, or null
    bool (*setObject)(void*, Object*) = nullptr;  // false when the object is not a T
    Object* (*castObject)(Object*) = nullptr;     // the object when it is a T, else null

    // Asset: `assetType` is A of shared_ptr<A>.
    std::type_index assetType = typeid(void);
    std::shared_ptr<void> (*getAsset)(const void*) = nullptr;
    void (*setAsset)(void*, std::shared_ptr<void>) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const {
        for (auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

template <class T>
const TypeInfo& TypeOf();

// The derived types that a pointer to Base may hold, by name.
template <class Base>
struct DerivedTypes {
    struct Entry {
        std::string_view name;
        std::type_index type;
        TypeRef info;
        std::unique_ptr<Base> (*create)();
        void* (*object)(Base*);  // the Derived object behind a Base pointer
    };
    static std::vector<Entry>& All() {
        static std::vector<Entry> entries;  // main thread only; filled at boot
        return entries;
    }
    static const Entry* ByName(std::string_view n) {
        for (auto& e : All())
            if (e.name == n) return &e;
        return nullptr;
    }
    static const Entry* ByType(std::type_index t) {
        for (auto& e : All())
            if (e.type == t) return &e;
        return nullptr;
    }
};

// Lets a pointer-to-Base field hold a Derived, written in files as {"$type": "Derived", ...}.
template <class Base, class Derived>
void RegisterDerivedType() {
    static_assert(std::is_base_of_v<Base, Derived>, "Derived must derive from Base");
    static_assert(RecordType<Derived> && NamedType<Derived>, "a derived record needs Fields() and kTypeName");
    static_assert(std::is_default_constructible_v<Derived>, "a derived record needs a default constructor");
    if (DerivedTypes<Base>::ByType(typeid(Derived))) return;
    DerivedTypes<Base>::All().push_back(
        {Derived::kTypeName, std::type_index(typeid(Derived)), &TypeOf<Derived>,
         []() -> std::unique_ptr<Base> { return std::make_unique<Derived>(); },
         [](Base* b) -> void* { return static_cast<Derived*>(b); }});
}

namespace detail {

// The primary templates name void members, so that a test of another kind's member is false,
// not an error.
template <class T>
struct IsVector : std::false_type {
    using Element = void;
};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsStdArray : std::false_type {
    using Element = void;
};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr size_t kCount = N;
};
template <class T>
struct IsSet : std::false_type {
    using Element = void;
};
template <class E, class C, class A>
struct IsSet<std::set<E, C, A>> : std::true_type {
    using Element = E;
};
template <class E, class H, class Q, class A>
struct IsSet<std::unordered_set<E, H, Q, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsMap : std::false_type {
    using Key = void;
    using Value = void;
};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class K, class V, class H, class Q, class A>
struct IsMap<std::unordered_map<K, V, H, Q, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T>
struct IsSmartPtr : std::false_type {
    using Pointee = void;
    static constexpr bool kShared = false;
};
template <class X>
struct IsSmartPtr<std::shared_ptr<X>> : std::true_type {
    using Pointee = X;
    static constexpr bool kShared = true;
};
template <class X, class D>
struct IsSmartPtr<std::unique_ptr<X, D>> : std::true_type {
    using Pointee = X;
    static constexpr bool kShared = false;
};
template <class T>
struct IsHandle : std::false_type {};
template <class X>
struct IsHandle<Handle<X>> : std::true_type {
    using Target = X;
};

// Keys a dictionary may have: text, whole numbers, floating-point numbers and booleans.
template <class K>
constexpr bool kMapKey =
    std::is_same_v<K, std::string> || std::is_integral_v<K> || std::is_floating_point_v<K>;

template <class T>
constexpr std::string_view IntName() {
    if constexpr (std::is_same_v<T, char>)
        return "Char";
    else if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? "SByte" : "Byte";
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? "Int16" : "UInt16";
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? "Int32" : "UInt32";
    else
        return std::is_signed_v<T> ? "Int64" : "UInt64";
}

template <class T>
constexpr std::string_view RecordName() {
    if constexpr (NamedType<T>)
        return T::kTypeName;
    else if constexpr (requires { ExternalFields<T>::kTypeName; })
        return ExternalFields<T>::kTypeName;
    else
        return {};
}

template <class X>
constexpr std::string_view ObjectTypeName() {
    if constexpr (std::is_same_v<X, GameObject>)
        return "GameObject";
    else if constexpr (std::is_same_v<X, Transform>)
        return "Transform";
    else if constexpr (NamedType<X>)
        return X::kTypeName;
    else
        return "Object";
}

template <class T, size_t I>
void* FieldAddress(void* object) {
    constexpr auto field = std::get<I>(FieldsOf<T>());
    return &(static_cast<T*>(object)->*(field.member));
}

template <class T, size_t... I>
void AddFields(TypeInfo& t, std::index_sequence<I...>) {
    [[maybe_unused]] constexpr auto all = FieldsOf<T>();
    using Tuple = std::remove_cvref_t<decltype(all)>;
    t.fields.reserve(sizeof...(I));
    (t.fields.push_back(FieldInfo{std::get<I>(all).name,
                                  &TypeOf<std::remove_cv_t<typename std::tuple_element_t<I, Tuple>::Type>>,
                                  &FieldAddress<T, I>}),
     ...);
}

// Integer range check without signed/unsigned surprises.
template <class T>
bool FitsInt(int64_t v) {
    if constexpr (std::is_signed_v<T>)
        return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               v <= static_cast<int64_t>(std::numeric_limits<T>::max());
    else if constexpr (sizeof(T) >= sizeof(int64_t))
        return v >= 0;
    else
        return v >= 0 && v <= static_cast<int64_t>(std::numeric_limits<T>::max());
}

template <class T>
void SetLifetime(TypeInfo& t) {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  !std::is_base_of_v<Object, T>) {
        t.create = []() -> void* { return new T(); };
        t.destroy = [](void* p) { delete static_cast<T*>(p); };
    }
    if constexpr (std::is_copy_assignable_v<T>)
        t.assign = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
}

// Size and walk of a container whose elements have no key (lists, arrays, sets).
template <class T>
void SetElementWalk(TypeInfo& t) {
    t.count = [](const void* p) -> size_t { return static_cast<const T*>(p)->size(); };
    t.forEach = [](const void* p, void* ctx, TypeInfo::Visit visit) {
        for (const auto& e : *static_cast<const T*>(p))
            visit(ctx, nullptr, &e);
    };
}

template <class T>
TypeInfo Describe() {
    TypeInfo t;
    t.type = std::type_index(typeid(T));
    SetLifetime<T>(t);
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = TypeKind::Bool;
        t.name = "Boolean";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        t.kind = std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Int;
        t.name = std::is_enum_v<T> ? std::string_view("Enum") : IntName<U>();
        t.isUnsigned = std::is_unsigned_v<U>;
        t.getInt = [](const void* p) {
            return static_cast<int64_t>(static_cast<U>(*static_cast<const T*>(p)));
        };
        t.setInt = [](void* p, int64_t v) {
            if (!FitsInt<U>(v)) return false;
            *static_cast<T*>(p) = static_cast<T>(static_cast<U>(v));
            return true;
        };
    } else if constexpr (std::is_floating_point_v<T>) {
        t.kind = TypeKind::Float;
        t.name = sizeof(T) == 4 ? "Single" : "Double";
        t.getFloat = [](const void* p) { return static_cast<double>(*static_cast<const T*>(p)); };
        t.setFloat = [](void* p, double v) {
            if (std::isfinite(v) && (v > std::numeric_limits<T>::max() || v < -std::numeric_limits<T>::max()))
                return false;
            *static_cast<T*>(p) = static_cast<T>(v);
            return true;
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = TypeKind::String;
        t.name = "String";
    } else if constexpr (RecordType<T>) {
        t.kind = TypeKind::Record;
        t.name = RecordName<T>();
        if (t.name.empty()) t.name = typeid(T).name();
        AddFields<T>(
            t, std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(FieldsOf<T>())>>>{});
        if constexpr (HasBeforeSerialize<T>)
            t.beforeSerialize = [](void* p) { static_cast<T*>(p)->OnBeforeSerialize(); };
        if constexpr (HasAfterDeserialize<T>)
            t.afterDeserialize = [](void* p) { static_cast<T*>(p)->OnAfterDeserialize(); };
    } else if constexpr (IsVector<T>::value && !std::is_same_v<typename IsVector<T>::Element, bool>) {
        using E = typename IsVector<T>::Element;
        t.kind = TypeKind::List;
        t.name = "List";
        t.element = &TypeOf<E>;
        SetElementWalk<T>(t);
        t.clear = [](void* p) { static_cast<T*>(p)->clear(); };
        if constexpr (std::is_default_constructible_v<E>)
            t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (IsStdArray<T>::value) {
        using E = typename IsStdArray<T>::Element;
        t.kind = TypeKind::Array;
        t.name = "Array";
        t.element = &TypeOf<E>;
        t.fixedCount = IsStdArray<T>::kCount;
        SetElementWalk<T>(t);
        t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (IsSet<T>::value) {
        using E = typename IsSet<T>::Element;
        t.kind = TypeKind::Set;
        t.name = "HashSet";
        t.element = &TypeOf<E>;
        SetElementWalk<T>(t);
        t.clear = [](void* p) { static_cast<T*>(p)->clear(); };
        t.insert = [](void* p, const void* e) { static_cast<T*>(p)->insert(*static_cast<const E*>(e)); };
    } else if constexpr (IsMap<T>::value && kMapKey<typename IsMap<T>::Key>) {
        using K = typename IsMap<T>::Key;
        using V = typename IsMap<T>::Value;
        t.kind = TypeKind::Map;
        t.name = "Dictionary";
        t.key = &TypeOf<K>;
        t.element = &TypeOf<V>;
        t.count = [](const void* p) { return static_cast<const T*>(p)->size(); };
        t.forEach = [](const void* p, void* ctx, TypeInfo::Visit visit) {
            for (const auto& [k, v] : *static_cast<const T*>(p))
                visit(ctx, &k, &v);
        };
        t.clear = [](void* p) { static_cast<T*>(p)->clear(); };
        t.emplace = [](void* p, const void* k) -> void* {
            return &(*static_cast<T*>(p))[*static_cast<const K*>(k)];
        };
    } else if constexpr (IsSmartPtr<T>::value &&
                         RecordType<std::remove_cv_t<typename IsSmartPtr<T>::Pointee>> &&
                         !std::is_const_v<typename IsSmartPtr<T>::Pointee>) {
        using X = typename IsSmartPtr<T>::Pointee;
        t.kind = TypeKind::Pointer;
        t.pointee = &TypeOf<X>;
        t.name = RecordName<X>().empty() ? std::string_view("Pointer") : RecordName<X>();
        t.polymorphic = std::is_polymorphic_v<X>;
        t.shared = IsSmartPtr<T>::kShared;
        t.held = [](const void* p) -> HeldObject {
            X* x = static_cast<const T*>(p)->get();
            if (!x) return {};
            if constexpr (std::is_polymorphic_v<X>) {
                std::type_index dynamic(typeid(*x));
                if (dynamic == std::type_index(typeid(X))) return {x, &TypeOf<X>()};
                if (auto* e = DerivedTypes<X>::ByType(dynamic)) return {e->object(x), &e->info()};
                return {x, nullptr};
            } else {
                return {x, &TypeOf<X>()};
            }
        };
        t.make = [](void* p, std::string_view typeName) -> HeldObject {
            T& field = *static_cast<T*>(p);
            if (typeName.empty() || typeName == RecordName<X>()) {
                if constexpr (std::is_default_constructible_v<X> && !std::is_abstract_v<X>) {
                    auto made = std::make_unique<X>();
                    X* raw = made.get();
                    field = std::move(made);
                    return {raw, &TypeOf<X>()};
                }
            }
            if constexpr (std::is_polymorphic_v<X>) {
                if (auto* e = DerivedTypes<X>::ByName(typeName)) {
                    auto made = e->create();
                    X* raw = made.get();
                    field = std::move(made);
                    return {e->object(raw), &e->info()};
                }
            }
            return {};
        };
        t.reset = [](void* p) { static_cast<T*>(p)->reset(); };
        t.heldRawName = [](const void* p) -> const char* {
            X* x = static_cast<const T*>(p)->get();
            if (!x) return "";
            if constexpr (std::is_polymorphic_v<X>)
                return typeid(*x).name();
            else
                return typeid(X).name();
        };
    } else if constexpr (IsSmartPtr<T>::value && IsSmartPtr<T>::kShared &&
                         std::is_class_v<typename IsSmartPtr<T>::Pointee> &&
                         !std::is_const_v<typename IsSmartPtr<T>::Pointee>) {
        using A = typename IsSmartPtr<T>::Pointee;
        t.kind = TypeKind::Asset;
        t.name = RecordName<A>().empty() ? std::string_view("Asset") : RecordName<A>();
        t.assetType = std::type_index(typeid(A));
        t.getAsset = [](const void* p) -> std::shared_ptr<void> { return *static_cast<const T*>(p); };
        t.setAsset = [](void* p, std::shared_ptr<void> a) {
            *static_cast<T*>(p) = std::static_pointer_cast<A>(std::move(a));
        };
    } else if constexpr (IsHandle<T>::value) {
        using X = typename IsHandle<T>::Target;
        t.kind = TypeKind::Handle;
        t.name = ObjectTypeName<X>();
        t.target = std::type_index(typeid(X));
        t.getObject = [](const void* p) -> Object* { return static_cast<const T*>(p)->Get(); };
        t.castObject = [](Object* o) -> Object* { return dynamic_cast<X*>(o); };
        t.setObject = [](void* p, Object* o) {
            X* x = o ? dynamic_cast<X*>(o) : nullptr;
            if (o && !x) return false;
            *static_cast<T*>(p) = T(x);
            return true;
        };
    } else {
        t.kind = TypeKind::Opaque;
        t.name = "Opaque";
    }
    return t;
}

}  // namespace detail

// The description of T, made once on first use.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = detail::Describe<std::remove_cv_t<T>>();
    return info;
}

}  // namespace engine
