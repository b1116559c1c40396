/*
 * Turns a file into a short text key by running bytes through a 64-bit FNV-1a state. ContentHash
 * reads the whole file, QuickContentKey its size and four slices. Both pass the state from one
 * Fnv1a64 call to the next, so separate chunks hash like one continuous stream.
 */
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
    // The final short read sets the fail bit and ends the loop, but gcount still reports its
    // bytes, so the tail is hashed.
    while (in) {
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        state = Fnv1a64(std::span<const unsigned char>(buffer.data(), got), state);
    }
    // Reaching the end also sets fail, so only bad() tells a real read error apart.
    if (in.bad()) return std::nullopt;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(state));
    return std::string(hex);
}

std::optional<std::string> QuickContentKey(const std::filesystem::path& path) {
    constexpr std::uint64_t kSlice = 1 << 16;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::uint64_t state = Fnv1a64(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(&size), sizeof size));
    std::vector<unsigned char> buffer(kSlice);
    // With 1,000,000 bytes, last is 934464 and the slices start at 0, 311488, 622976 and 934464.
    // Up to 64 KiB, all four start at 0.
    const std::uint64_t last = size > kSlice ? size - kSlice : 0;
    for (std::uint64_t at : {std::uint64_t{0}, last / 3, 2 * last / 3, last}) {
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) return std::nullopt;
        // A short read leaves the fail bit set, which would make the next seekg fail. Clearing
        // must follow the bad() check, since it wipes that bit too.
        in.clear();
        state = Fnv1a64(std::span<const unsigned char>(buffer.data(), got), state);
    }
    char key[48];
    std::snprintf(key, sizeof key, "%llx-%016llx", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(state));
    return std::string(key);
}

}  // namespace engine::analysis
