#pragma once
// A readable, seekable byte stream: how decoders read packed files without knowing where they
// live (a folder on desktop, an archive on a phone).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class ReadStream {
public:
    virtual ~ReadStream() = default;
    virtual int64_t Size() const = 0;
    // Reads up to n bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* dst, int64_t n) = 0;
    virtual bool Seek(int64_t pos) = 0;
    virtual int64_t Tell() const = 0;
};

// A stream over a file on disk; null when it cannot be opened.
std::unique_ptr<ReadStream> OpenFileStream(const std::filesystem::path& path);
// A stream over bytes in memory.
std::unique_ptr<ReadStream> OpenMemoryStream(std::vector<uint8_t> bytes);
// Reads a whole stream.
std::vector<uint8_t> ReadAll(ReadStream& s);

}  // namespace engine
