/*
 * Turns floats and doubles into text through one shared template, which takes the shortest
 * round-trip digits from std::to_chars and then rewrites the exponent; fixed-decimal text goes
 * through snprintf instead.
 */
#include "Engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// T must stay the caller's own type: 0.1f widened to double would print as 0.10000000149011612.
template <class T>
std::string Shortest(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    // Exponents are written upper-case with a sign and two digits: "1E-05", "1E+20".
    if (auto e = s.find('e'); e != std::string::npos) {
        // "1e-05" splits into "1" and "-05"; the sign comes off, and joining gives "1E-05".
        std::string mant = s.substr(0, e);
        std::string ex = s.substr(e + 1);
        char sign = '+';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) {
            sign = ex[0];
            ex.erase(0, 1);
        }
        std::string out = mant;
        out.push_back('E');
        out.push_back(sign);
        if (ex.size() < 2) out.append(2 - ex.size(), '0');
        out.append(ex);
        s = std::move(out);
    }
    return s;
}
}  // namespace

std::string FormatFloat(float v) {
    return Shortest(v);
}
std::string FormatDouble(double v) {
    return Shortest(v);
}

std::string FormatFixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace engine
