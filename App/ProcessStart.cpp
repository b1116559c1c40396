/*
 * Works out when the process began by subtracting its age, parsed from the kernel's scheduler
 * line, from the steady clock. A parse that fails at any point yields no age, and the start then
 * falls back to the moment of the call.
 */
#include "App/ProcessStart.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace app {

namespace {
// Reads one whole decimal number at `at`, after spaces; moves `at` past it.
std::optional<uint64_t> Number(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    uint64_t value = 0;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // An overflow, a sign or a missing digit ends here, before `at` has moved.
    if (error != std::errc() || end == begin) return std::nullopt;
    at += static_cast<size_t>(end - begin);
    // Refuses a number with something stuck to it, such as "12x".
    if (at < text.size() && text[at] != ' ' && text[at] != '\n') return std::nullopt;
    return value;
}
}  // namespace

std::optional<std::chrono::nanoseconds> AgeFromSchedStat(std::string_view text) {
    size_t at = 0;
    const auto running = Number(text, at);
    const auto waiting = running ? Number(text, at) : std::nullopt;
    const auto slices = waiting ? Number(text, at) : std::nullopt;
    // The slice count is only required to be there; "1500000 500000 12" gives 2 ms.
    if (!slices) return std::nullopt;
    constexpr uint64_t kDay = 86'400'000'000'000ull;  // beyond any start: not a start's figures
    // The bound also keeps the sum and its cast within int64_t.
    if (*running > kDay || *waiting > kDay) return std::nullopt;
    return std::chrono::nanoseconds(static_cast<int64_t>(*running + *waiting));
}

std::chrono::steady_clock::time_point ProcessStart() {
    const auto now = std::chrono::steady_clock::now();
#if defined(__linux__)
    std::ifstream in("/proc/self/schedstat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const auto age = AgeFromSchedStat(text))
        return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(*age);
#endif
    return now;
}

}  // namespace app
