/*
 * Serves bytes from a file or from memory through one ReadStream interface. Both kinds track their
 * own position, which Read advances by the bytes actually delivered and Seek replaces only on
 * success. A Seek to exactly Size is valid, and the next Read then returns 0 if the source has not
 * grown.
 */
#include "Engine/core/ReadStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
class FileStream final : public ReadStream {
public:
    // Takes ownership of f, which the destructor closes. The size is the one measured at opening
    // and isn't refreshed.
    FileStream(std::FILE* f, int64_t size) : _f(f), _size(size) {}
    ~FileStream() override { std::fclose(_f); }
    int64_t Size() const override { return _size; }
    int64_t Read(void* dst, int64_t n) override {
        if (n <= 0) return 0;
        // May deliver fewer bytes than asked, at the end or on a read error; the return value
        // doesn't tell the two apart.
        size_t got = std::fread(dst, 1, static_cast<size_t>(n), _f);
        _pos += static_cast<int64_t>(got);
        return static_cast<int64_t>(got);
    }
    bool Seek(int64_t pos) override {
        if (pos < 0 || pos > _size || std::fseek(_f, static_cast<long>(pos), SEEK_SET) != 0) return false;
        _pos = pos;
        return true;
    }
    int64_t Tell() const override { return _pos; }

private:
    std::FILE* _f;
    int64_t _size;
    int64_t _pos = 0;
};

class MemoryStream final : public ReadStream {
public:
    explicit MemoryStream(std::vector<uint8_t> b) : _bytes(std::move(b)) {}
    int64_t Size() const override { return static_cast<int64_t>(_bytes.size()); }
    int64_t Read(void* dst, int64_t n) override {
        int64_t left = Size() - _pos;
        // The lower bound of 0 turns a negative n into an empty read instead of moving the
        // position back.
        int64_t take = std::max<int64_t>(0, std::min(n, left));
        if (take > 0) std::memcpy(dst, _bytes.data() + _pos, static_cast<size_t>(take));
        _pos += take;
        return take;
    }
    bool Seek(int64_t pos) override {
        if (pos < 0 || pos > Size()) return false;
        _pos = pos;
        return true;
    }
    int64_t Tell() const override { return _pos; }

private:
    std::vector<uint8_t> _bytes;
    int64_t _pos = 0;
};
}  // namespace

std::unique_ptr<ReadStream> OpenFileStream(const std::filesystem::path& path) {
    std::error_code ec;
    // Turns away directories, which fopen can open on some platforms; passing ec keeps a failed
    // lookup from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    auto size = static_cast<int64_t>(std::filesystem::file_size(path, ec));
    // No FileStream owns f yet, so it has to be closed by hand.
    if (ec) {
        std::fclose(f);
        return nullptr;
    }
    return std::make_unique<FileStream>(f, size);
}

std::unique_ptr<ReadStream> OpenMemoryStream(std::vector<uint8_t> bytes) {
    return std::make_unique<MemoryStream>(std::move(bytes));
}

// Reads from the current position to the end, so a stream already partly read yields only the
// rest; Seek(0) first to get everything.
std::vector<uint8_t> ReadAll(ReadStream& s) {
    std::vector<uint8_t> out(static_cast<size_t>(std::max<int64_t>(0, s.Size() - s.Tell())));
    int64_t got = s.Read(out.data(), static_cast<int64_t>(out.size()));
    // Trims the buffer to what the single Read delivered, so a short read leaves no zero padding
    // at the end.
    out.resize(static_cast<size_t>(std::max<int64_t>(0, got)));
    return out;
}

}  // namespace engine
