#pragma once
// The key under which a song's analysis is cached and its best scores are kept: the analysis
// cache's own key of the file's content (its size and a hash of a few slices), so a renamed or
// moved song keeps both.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// Nothing when the file cannot be read.
std::optional<std::string> SongCacheKey(const std::filesystem::path& path);

}  // namespace game
