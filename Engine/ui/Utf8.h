#pragma once
// The few UTF-8 operations text entry needs.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Number of code points (continuation bytes are not counted).
size_t Length(std::string_view s);
// Removes the last code point; false when the string was empty.
bool PopBack(std::string& s);
// The first `count` code points of s.
std::string_view Prefix(std::string_view s, size_t count);

}  // namespace engine::utf8
