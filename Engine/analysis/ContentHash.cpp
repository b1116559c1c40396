#include "Engine/analysis/ContentHash.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace engine::analysis {

std::uint64_t Fnv1a64(std::span<const unsigned char> bytes, std::uint64_t state) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    for (unsigned char b : bytes) {
        state ^= b;
        state *= kPrime;
    }
    return state;
}

std::optional<std::string> ContentHash(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> buffer(1 << 16);
    std::uint64_t state = 0xcbf29ce484222325ULL;
    while (in) {
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        state = Fnv1a64(std::span<const unsigned char>(buffer.data(), got), state);
    }
    if (in.bad()) return std::nullopt;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(state));
    return std::string(hex);
}

}  // namespace engine::analysis
