#include "Engine/persist/PersistentFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define TAMSINE_HAS_FSYNC 1
#endif

namespace engine {

namespace fs = std::filesystem;

bool RenameFile(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) error = "cannot rename '" + from.string() + "' to '" + to.string() + "': " + ec.message();
    return !ec;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, const RenameFunction& rename,
                     std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot make folder '" + path.parent_path().string() + "': " + ec.message();
            return false;
        }
    }
    fs::path temp = path;
    temp += ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot write '" + temp.string() + "': " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
#ifdef TAMSINE_HAS_FSYNC
    // The data must be on disk before the rename makes it the file.
    ok = ok && ::fsync(::fileno(f)) == 0;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "cannot write '" + temp.string() + "': " + std::strerror(errno);
        fs::remove(temp, ec);
        return false;
    }
    if (!rename(temp, path, error)) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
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
    fs::remove(path, ec);
    if (ec && error) *error = "cannot delete '" + path.string() + "': " + ec.message();
    return !ec;
}

}  // namespace PersistentFiles

}  // namespace engine
