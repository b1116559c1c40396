#pragma once
// A file's identity by content, for caching analyses: 64-bit FNV-1a over its bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine::analysis {

std::uint64_t Fnv1a64(std::span<const unsigned char> bytes, std::uint64_t state = 0xcbf29ce484222325ULL);

// 16 lowercase hex digits, or nothing if the file cannot be read.
std::optional<std::string> ContentHash(const std::filesystem::path& path);

// A cheap identity for a cache: the file's size and a hash of a few 64 KiB slices spread over it
// (start, a third, two thirds, end), so that an hour-long song costs four small reads, not a pass
// over the whole file. "size-hash" in hex, or nothing if the file cannot be read.
std::optional<std::string> QuickContentKey(const std::filesystem::path& path);

}  // namespace engine::analysis
