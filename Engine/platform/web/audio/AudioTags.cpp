// Song tags in the browser build: the sound file reader of this folder reads the header (and,
// for Ogg Vorbis, the comments with the title and artist).
#include "Engine/audio/AudioTags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "Engine/platform/web/audio/SoundFile.h"

namespace engine {

// Judges by the name alone, without opening the file: "a.MP3" passes, a name without an extension
// does not.
bool HasSongExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Taking an unsigned char matters: std::tolower is undefined for negative values, which bytes
    // outside ASCII could otherwise give.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::array<const char*, 6> kSongExtensions = {".wav", ".flac", ".ogg",
                                                               ".oga", ".opus", ".mp3"};
    return std::find(kSongExtensions.begin(), kSongExtensions.end(), ext) != kSongExtensions.end();
}

std::optional<AudioTags> ReadAudioTags(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file cannot be opened";
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    auto file = web::SoundFile::Open(std::move(bytes), reason);
    if (!file) {
        error = "not audio that can be played (" + reason + ")";
        return std::nullopt;
    }
    AudioTags tags;
    tags.title = file->title();
    tags.artist = file->artist();
    tags.sampleRate = file->sampleRate();
    tags.channels = file->channels();
    // Without a positive rate and frame count the length keeps its default. Otherwise 441000
    // frames at 44100 Hz give 10 seconds; the cast keeps fractions of a second.
    if (file->sampleRate() > 0 && file->frames() > 0)
        tags.lengthSeconds = static_cast<double>(file->frames()) / file->sampleRate();
    return tags;
}

}  // namespace engine
