#pragma once
// Records to JSON text and back by field name:
//
//     MusicAnalysisResult r;
//     if (JsonResult res = FromJsonOverwrite(text, r); !res) Debug::LogError(res.error);
//     std::string text = ToJson(r);   // pretty printed, fields in declaration order
//
// A record may define void OnBeforeSerialize() (run before its fields are read out) and
// void OnAfterDeserialize() (run after its fields are filled). Unknown keys are ignored, missing
// keys leave the default, a value of the wrong JSON type is an error naming the field.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Engine/core/Reflection.h"
#include "Engine/persist/JsonText.h"
#include "Engine/persist/JsonValue.h"

namespace engine {

struct JsonResult {
    bool ok = true;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// The JSON text of `value`; its hooks may change it, hence the non-const reference.
template <class T>
std::string ToJson(T& value, bool pretty = true, std::string* error = nullptr) {
    return DumpJson(WriteJsonValue(TypeOf<T>(), &value, nullptr, error), pretty);
}
// A const value is written from a copy, so that its hooks have something to change.
template <class T>
std::string ToJson(const T& value, bool pretty = true, std::string* error = nullptr) {
    static_assert(std::is_copy_constructible_v<T>,
                  "write a non-copyable value through a non-const reference");
    T copy = value;
    return ToJson(copy, pretty, error);
}

// Fills `value` from `text`; on failure `value` may be partly filled.
template <class T>
JsonResult FromJsonOverwrite(std::string_view text, T& value) {
    Json json;
    JsonResult r;
    if (!ParseJson(text, json, r.error) ||
        !ReadJsonValue(TypeOf<T>(), &value, json, JsonReadOptions{}, r.error))
        r.ok = false;
    return r;
}

// A new T filled from `text`, or nothing (and `error` says why).
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    T value{};
    JsonResult r = FromJsonOverwrite(text, value);
    if (!r) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
