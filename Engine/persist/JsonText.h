#pragma once
// JSON text in and out without exceptions: a parse gives a document or one message saying where
// and why it failed.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Objects keep their members in the order written, so files list fields in declaration order.
using Json = nlohmann::ordered_json;

// Parses `text` into `out`; false with `error` ("line 3, column 7: ...") when it is not JSON.
// Comments (// and /* */) are accepted only when `allowComments` is set.
bool ParseJson(std::string_view text, Json& out, std::string& error, bool allowComments = false);

// Pretty printed with four spaces, one member per line; compact when `pretty` is false.
// Invalid UTF-8 in strings is replaced, never thrown about.
std::string DumpJson(const Json& json, bool pretty = true);

// "a string", "an object", ...: how error messages name a JSON value's type.
std::string JsonTypeName(const Json& json);

}  // namespace engine
