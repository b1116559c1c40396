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
#include <string_view>
#include <tuple>
#include <type_traits>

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
concept Reflectable = requires { T::Fields(); };

template <class T>
concept NamedType = requires { T::kTypeName; };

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
