/*
 * Works on UTF-8 text by code point, taking each byte not of the form 10xxxxxx as the start of
 * one; nothing is validated.
 */
#include "Engine/ui/Utf8.h"

namespace engine::utf8 {

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t Length(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

bool PopBack(std::string& s) {
    if (s.empty()) return false;
    size_t i = s.size() - 1;
    // Stopping at index 0 means a string of stray continuation bytes is erased whole.
    while (i > 0 && IsContinuation(s[i]))
        --i;
    s.erase(i);
    return true;
}

std::string_view Prefix(std::string_view s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (seen == count) return s.substr(0, i);
        ++seen;
    }
    return s;
}

}  // namespace engine::utf8
