/*
 * Reads, replaces, tests and deletes whole files, and makes the folders they need. A write first
 * makes the parent folders and then leaves the swap to atomic_write::Replace, with the rename step
 * passed in by the caller. Failures come back as a false or empty result plus a message, not as
 * exceptions raised here for file errors.
 */
#include "Engine/persist/PersistentFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <sys/stat.h>

#include "Engine/persist/AtomicWrite.h"

namespace engine {

namespace fs = std::filesystem;

bool RenameFile(const fs::path& from, const fs::path& to, std::string& error) {
    return atomic_write::PlainRename(from, to, error);
}

bool MakePrivateFolders(const fs::path& folder, std::string& error) {
    if (folder.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Parents come first, since mkdir makes a single level: for "/a/b" with neither present, "/a"
    // is made, then "/a/b". The root is its own parent, so the inequality ends the recursion
    // there.
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !MakePrivateFolders(folder.parent_path(), error))
        return false;
    // EEXIST may mean that another process made the folder since the test above, or that a plain
    // file has the name; the second is_directory tells them apart.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
        if (fs::is_directory(folder, ec)) return true;
        error = "cannot make folder '" + folder.string() + "': a file of that name is in the way";
        return false;
    }
    error = "cannot make folder '" + folder.string() + "': " + std::strerror(errno);
    return false;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const RenameFunction& rename,
                     std::string& error) {
    if (path.has_parent_path() && !MakePrivateFolders(path.parent_path(), error)) return false;
    return atomic_write::Replace(path, bytes, atomic_write::kPrivate, rename, error);
}

namespace PersistentFiles {

std::optional<std::string> ReadAllText(const fs::path& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, got);
    // fread returns 0 both at the end and on an error, so ferror must be asked before the stream
    // is closed; text read up to an error is discarded.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = "cannot read '" + path.string() + "'";
        return std::nullopt;
    }
    return text;
}

bool WriteAllText(const fs::path& path, std::string_view text, std::string* error) {
    std::string e;
    bool ok = WriteFileAtomic(path, text, RenameFile, e);
    if (!ok && error) *error = e;
    return ok;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Delete(const fs::path& path, std::string* error) {
    std::error_code ec;
    // remove sets no error code for a missing file, so the result rests on `ec` and not on its
    // return value.
    fs::remove(path, ec);
    if (ec && error) *error = "cannot delete '" + path.string() + "': " + ec.message();
    return !ec;
}

}  // namespace PersistentFiles

}  // namespace engine
