#pragma once
// The key names the input state reports ("a", "space", "left shift", "f5", …), so that names read
// from a settings file can be checked before a binding is made of them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether `name` (any case) names a key that a keyboard backend reports.
bool IsKnownKeyName(std::string_view name);
// Every name IsKnownKeyName accepts, lower-case: what a "press a key" prompt listens for.
const std::vector<std::string>& KnownKeyNames();

}  // namespace engine
