#pragma once
// Replaces a whole file so that a reader, a crash or a second writer sees the old file or the
// complete new one, never a part, and so that no one else can slip a file or a link in between:
//
//   1. a new temporary file, unique and created exclusively (O_EXCL | O_NOFOLLOW), in the
//      target's own folder, so that a planted name or symbolic link is never followed;
//   2. the bytes written, then fsync'd, so that they are on disk before the name points at them;
//   3. renamed over the target, and the folder fsync'd, so that the new name survives a power cut.
//
// Header-only so that every part of the engine that saves a file shares it (the analyser's
// command is a library of its own and links nothing of the persistence code).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace engine::atomic_write {

// Files that hold a player's data are the player's alone.
inline constexpr mode_t kPrivate = 0600;
// Files a user asked for by name (an exported analysis): the usual mode, as the umask allows.
inline constexpr mode_t kShared = 0666;

inline std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return "cannot " + what + " '" + path.string() + "': " + std::strerror(err);
}

// Writes all of `bytes` to `fd`, retrying short writes; false with errno set on failure.
inline bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the folder's last rename durable; a file system that cannot sync folders is no error.
inline bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("open the folder", folder, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int err = errno;
    ::close(fd);
    if (!ok) error = Describe("sync the folder", folder, err);
    return ok;
}

// A new file beside `target` that did not exist before: ".<name>.<random>.tmp". The descriptor,
// or -1 with `error` set.
inline int CreateUniqueTemp(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp,
                            std::string& error) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<uint64_t>(::getpid()) << 32)};
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        for (int i = 0; i < 10; ++i)
            name += kDigits[rng() % (sizeof kDigits - 1)];
        name += ".tmp";
        temp = folder / name;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = "no new file can be made in '" + folder.string() + "': " + std::strerror(errno);
            return -1;
        }
    }
    error = "no new file can be made in '" + folder.string() + "': every name tried was taken";
    return -1;
}

// The rename step; replaceable so that tests can make it fail.
using Rename = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to,
                                  std::string& error)>;

inline bool PlainRename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = "cannot rename '" + from.string() + "' to '" + to.string() + "': " + std::strerror(errno);
    return false;
}

// Replaces `target` with `bytes` as described above. The target's folder must exist. On failure
// `error` says what failed, the target is as it was and no temporary file is left behind.
inline bool Replace(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                    const Rename& rename, std::string& error) {
    // A file the user named may be a device or a pipe (/dev/stdout, /dev/null): written into,
    // since there is nothing to rename over.
    if (struct stat st{}; mode != kPrivate && ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
                          !S_ISDIR(st.st_mode)) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Describe("write", target, errno);
            return false;
        }
        bool ok = WriteAll(fd, bytes);
        int err = errno;
        if (::close(fd) != 0 && ok) ok = false, err = errno;
        if (!ok) error = Describe("write", target, err);
        return ok;
    }
    std::filesystem::path temp;
    const int fd = CreateUniqueTemp(target, mode, temp, error);
    if (fd < 0) {
        error = "cannot write '" + target.string() + "': " + error;
        return false;
    }
    // The mode asked for, not what the umask leaves of it, for private files; shared ones honour it.
    if (mode == kPrivate) ::fchmod(fd, mode);
    bool ok = WriteAll(fd, bytes);
    int err = errno;
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        error = Describe("write", target, err);  // the target is named: the temporary is gone
        return false;
    }
    if (!rename(temp, target, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    return SyncFolder(folder, error);
}

inline bool Replace(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                    std::string& error) {
    return Replace(target, bytes, mode, PlainRename, error);
}

}  // namespace engine::atomic_write
