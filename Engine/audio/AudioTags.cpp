/*
 * Takes title, artist, rate, channels and length from a song file through libsndfile, decoding no
 * samples. HasSongExtension judges the name alone, so a file it accepts may still be refused by
 * ReadAudioTags, which opens the file itself.
 */
#include "Engine/audio/AudioTags.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// The text belongs to the open handle, so it is copied; an absent tag comes back null and turns
// into an empty string.
std::string Tag(SNDFILE* f, int which) {
    const char* s = sf_get_string(f, which);
    std::string out = s ? s : "";
    // Tags padded with spaces or NULs by their writer are trimmed.
    while (!out.empty() && (std::isspace(static_cast<unsigned char>(out.back())) || out.back() == '\0'))
        out.pop_back();
    return out;
}

}  // namespace

bool HasSongExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".flac" || ext == ".ogg" || ext == ".oga" || ext == ".opus" ||
           ext == ".mp3";
}

std::optional<AudioTags> ReadAudioTags(const std::filesystem::path& path, std::string& error) {
    // Opening it ourselves first tells a missing or unreadable file from one that is not audio.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::fclose(probe);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        error = std::string("not audio that can be played (") + sf_strerror(nullptr) + ")";
        return std::nullopt;
    }
    AudioTags tags;
    tags.title = Tag(f, SF_STR_TITLE);
    tags.artist = Tag(f, SF_STR_ARTIST);
    tags.sampleRate = info.samplerate;
    tags.channels = info.channels;
    // The length stays 0 when the header gives no usable frame count; 441000 frames at 44100 Hz
    // give 10 seconds.
    if (info.samplerate > 0 && info.frames > 0)
        tags.lengthSeconds = static_cast<double>(info.frames) / info.samplerate;
    // Closed ahead of the check, so the refusal below leaks no handle.
    sf_close(f);
    if (info.samplerate <= 0 || info.channels <= 0) {
        error = "not audio that can be played (no sample rate or channels)";
        return std::nullopt;
    }
    return tags;
}

}  // namespace engine
