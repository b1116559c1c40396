#pragma once
// Text formatting of numbers the way the game's log lines expect them.
#include <string>

namespace engine {

// Shortest text that reads back as the same float: 120 -> "120", 0.5 -> "0.5", 1e-05 -> "1E-05".
std::string FormatFloat(float v);
// The same for doubles.
std::string FormatDouble(double v);
// Fixed number of decimals: FormatFixed(1.5f, 2) -> "1.50".
std::string FormatFixed(double v, int decimals);

}  // namespace engine
