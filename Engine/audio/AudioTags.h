#pragma once
// What a song file says about itself without being decoded: its title and artist tags, where
// the format carries them, and its length. Cheap enough for a folder scan: only the header is read.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct AudioTags {
    std::string title;   // empty when the file has no title tag
    std::string artist;  // empty when the file has no artist tag
    double lengthSeconds = 0;
    int sampleRate = 0;
    int channels = 0;
};

// The file's tags and length; nothing, with `error` saying why, when the file cannot be opened
// or is not audio that the decoder reads.
std::optional<AudioTags> ReadAudioTags(const std::filesystem::path& path, std::string& error);

// Whether the file name's extension is one of the song formats (WAV, FLAC, Ogg Vorbis/Opus, MP3).
bool HasSongExtension(const std::filesystem::path& path);

}  // namespace engine
