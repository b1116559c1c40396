#pragma once
// Reads and writes any described value (TypeOf<T>()) as JSON: records as objects by field name,
// lists as arrays, dictionaries as objects, records behind a base pointer with their "$type".
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/core/Reflection.h"
#include "Engine/persist/JsonText.h"

namespace engine {

// How references to scene objects and assets are read and written; template and scene files
// provide one. Without it, a reference reads as an error and writes as null.
class JsonReferences {
public:
    virtual ~JsonReferences() = default;
    // `value` is an object with "$ref"; sets `out` to an object that fits the handle type.
    virtual bool ReadObject(const Json& value, const TypeInfo& handle, Object*& out, std::string& error) = 0;
    // `value` is an object with "$asset"; sets `out` to an asset of the asset type.
    virtual bool ReadAsset(const Json& value, const TypeInfo& asset, std::shared_ptr<void>& out,
                           std::string& error) = 0;
    virtual Json WriteObject(Object*) { return nullptr; }
    virtual Json WriteAsset(const TypeInfo&, const std::shared_ptr<void>&) { return nullptr; }
};

struct JsonReadOptions {
    // Template and scene files treat a key that names no field as an error; data files ignore it.
    bool rejectUnknownKeys = false;
    JsonReferences* references = nullptr;
};

// Fills `value` from `json`. Keys that are missing leave what was there. On failure `error`
// names the field ("field 'beats[2].time': expected a number, got a string") and `value` may
// be partly filled.
bool ReadJsonValue(const TypeInfo& type, void* value, const Json& json, const JsonReadOptions& options,
                   std::string& error);

// Fills a record's fields from a JSON object; keys in `reserved` belong to the caller.
bool ReadJsonFields(const TypeInfo& record, void* object, const Json& json, const JsonReadOptions& options,
                    std::string& error, std::initializer_list<std::string_view> reserved = {});

// The JSON form of `value`; runs the records' before-serialisation hooks on the way. A value
// that cannot be written (a pointer to an unregistered type) becomes null and is named in
// `error` when given.
Json WriteJsonValue(const TypeInfo& type, void* value, JsonReferences* references = nullptr,
                    std::string* error = nullptr);

}  // namespace engine
