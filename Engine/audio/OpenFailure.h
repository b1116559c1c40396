#pragma once
// Words for a sound file that the decoder would not open. libsndfile answers some files it does
// not recognise (a damaged MP3 among them) with "File does not exist ... (possibly a pipe?)",
// which is wrong about a file we have just found; this says what the file looks like instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline bool LooksLikeMp3(const uint8_t* head, size_t size, std::string_view name) {
    if (size >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
    if (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return true;  // an MPEG frame sync
    if (name.size() >= 4) {
        std::string ext(name.substr(name.size() - 4));
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ext == ".mp3") return true;
    }
    return false;
}

// `reason` is libsndfile's; `head` the file's first bytes; `name` its name (for the extension).
inline std::string DescribeOpenFailure(std::string reason, const uint8_t* head, size_t size,
                                       std::string_view name) {
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    const bool misleading = reason.find("does not exist") != std::string::npos;
    if (LooksLikeMp3(head, size, name))
        return misleading ? "not a valid MP3 file: no MPEG audio frame could be decoded"
                          : "not a valid MP3 file (" + reason + ")";
    if (misleading) return "not a supported audio file: the format is not recognised";
    return "not a supported audio file (libsndfile: " + reason + ")";
}

}  // namespace engine
