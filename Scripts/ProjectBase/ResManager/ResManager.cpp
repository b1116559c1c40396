#include "ProjectBase/ResManager/ResManager.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace game {

namespace {

// One code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 text (named by its byte-order mark) to UTF-8.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        uint32_t cp = unit(i);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// UTF-32 text (named by its byte-order mark) to UTF-8. A unit that is no code point (past
// U+10FFFF, or a surrogate) becomes U+FFFD; bytes short of a whole unit at the end are dropped.
std::string Utf32ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    for (size_t i = 4; i + 3 < bytes.size(); i += 4) {
        uint32_t cp = 0;
        for (size_t k = 0; k < 4; ++k)
            cp |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + k]))
                  << (bigEndian ? 24 - 8 * k : 8 * k);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

bool StartsWith(const std::string& bytes, std::string_view mark) {
    return bytes.size() >= mark.size() && bytes.compare(0, mark.size(), mark) == 0;
}

}  // namespace

std::string ResManager::LoadFromPackagedData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError(std::string("Error reading the txt file: ") + std::strerror(errno) + ": " + path);
        return "";
    }
    // Read by hand rather than through the stream buffer, whose copy would swallow a failed read
    // (of a folder, or of a bad disk) and hand back an empty text.
    std::string bytes;
    char chunk[64 * 1024];
    errno = 0;
    for (;;) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad() || !in.eof()) {
        const int err = errno;
        Debug::LogError(std::string("Error reading the txt file: ") +
                        (err ? std::strerror(err) : "read failed") + ": " + path);
        return "";
    }
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return bytes.substr(3);
    // UTF-32 before UTF-16: the little-endian marks share their first two bytes.
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv)) return Utf32ToUtf8(bytes, false);
    if (StartsWith(bytes, "\0\0\xFE\xFF"sv)) return Utf32ToUtf8(bytes, true);
    if (StartsWith(bytes, "\xFF\xFE"sv)) return Utf16ToUtf8(bytes, false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return Utf16ToUtf8(bytes, true);
    return bytes;
}

}  // namespace game
