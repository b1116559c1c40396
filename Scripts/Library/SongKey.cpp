/*
 * Leaves the key wholly to QuickContentKey and adds no rule of its own.
 */
#include "Library/SongKey.h"

#include "Engine/analysis/ContentHash.h"

namespace game {

std::optional<std::string> SongCacheKey(const std::filesystem::path& path) {
    return engine::analysis::QuickContentKey(path);
}

}  // namespace game
