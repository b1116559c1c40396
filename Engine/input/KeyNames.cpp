/*
 * Decides whether a text is a key name and lists the accepted names. The check lower-cases its
 * input and tries three rules in turn: a single letter or digit, F1 to F24, then the table of
 * named keys. The list is generated from the same table and ranges, so a rule changed in one
 * function has to be changed in the other too.
 */
#include "Engine/input/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Names beyond the single letters, digits and F1-F24, as the SDL backend reports them, lower-cased.
constexpr std::array<std::string_view, 56> kNamed = {
    "space",      "return",   "escape",      "backspace",  "tab",         "delete",
    "insert",     "home",     "end",         "pageup",     "pagedown",    "up",
    "down",       "left",     "right",       "left shift", "right shift", "left ctrl",
    "right ctrl", "left alt", "right alt",   "left gui",   "right gui",   "capslock",
    "menu",       "pause",    "printscreen", "scrolllock", "numlock",     "keypad enter",
    "keypad 0",   "keypad 1", "keypad 2",    "keypad 3",   "keypad 4",    "keypad 5",
    "keypad 6",   "keypad 7", "keypad 8",    "keypad 9",   "keypad +",    "keypad -",
    "keypad *",   "keypad /", "keypad .",    ",",          ".",           "/",
    ";",          "'",        "[",           "]",          "\\",          "-",
    "=",          "`",
};

}  // namespace

bool IsKnownKeyName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) return true;
    // At most two digits can follow the f, so std::stoi cannot overflow; "f12" gives 12 and
    // passes, while "f0" and "f25" fail the range test.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
        std::all_of(lower.begin() + 1, lower.end(), [](unsigned char c) { return std::isdigit(c); })) {
        int n = std::stoi(lower.substr(1));
        return n >= 1 && n <= 24;
    }
    return std::find(kNamed.begin(), kNamed.end(), lower) != kNamed.end();
}

const std::vector<std::string>& KnownKeyNames() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (char c = 'a'; c <= 'z'; ++c)
            all.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c)
            all.emplace_back(1, c);
        for (int f = 1; f <= 24; ++f)
            all.push_back("f" + std::to_string(f));
        for (std::string_view n : kNamed)
            all.emplace_back(n);
        return all;
    }();
    return names;
}

}  // namespace engine
