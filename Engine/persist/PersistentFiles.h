#pragma once
// Whole-file read, atomic write, existence test and delete, for files in the persistent data
// folder. A write goes to a unique temporary file beside the target and is then renamed over it,
// so a crash or a second writer leaves the old file or a new one, never half of one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The rename step of an atomic write; replaceable so that tests can make it fail.
using RenameFunction = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to,
                                          std::string& error)>;
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Makes `folder` and any missing folder above it, each readable by its owner alone.
bool MakePrivateFolders(const std::filesystem::path& folder, std::string& error);

// Writes `bytes` to `path` through a unique temporary file and `rename` (see AtomicWrite.h); the
// file is its owner's alone (0600); makes missing folders (0700).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, const RenameFunction& rename,
                     std::string& error);

namespace PersistentFiles {
// The file's bytes, or nothing (and `error` says why).
std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error = nullptr);
bool WriteAllText(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
bool Exists(const std::filesystem::path& path);
// True when the file is gone afterwards (also when there was none).
bool Delete(const std::filesystem::path& path, std::string* error = nullptr);
}  // namespace PersistentFiles

}  // namespace engine
