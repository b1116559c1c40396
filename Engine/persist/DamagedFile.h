#pragma once
// A data file that cannot be read is kept beside the fresh one rather than overwritten by it:
// "scores.json" becomes "scores.damaged-20261225-071500.json" (with "-2", "-3", … if taken).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Renames `file` aside; the new path, or nothing (and `error` says why) when it could not be moved.
std::optional<std::filesystem::path> KeepDamagedFileAside(const std::filesystem::path& file,
                                                          std::string& error);

}  // namespace engine
