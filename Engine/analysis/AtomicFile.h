#pragma once
// Writes a whole file so that readers see either the old file or the complete new one, never a part.
#include <filesystem>
#include <string>

namespace engine::analysis {

// Writes text to a unique temporary file in the target's folder, syncs it, renames it over the
// target and syncs the folder.
// Returns false and sets error (and leaves no temporary behind) on failure.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string& error);

}  // namespace engine::analysis
