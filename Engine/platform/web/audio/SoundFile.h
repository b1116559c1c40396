#pragma once
// A sound file read from bytes in memory, as interleaved float frames at the file's own rate:
// Ogg Vorbis (stb_vorbis) and WAV (integer or float PCM). The browser build's stand-in for
// libsndfile; a song the browser decoded arrives as a float WAV.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::web {

class SoundFile {
public:
    virtual ~SoundFile() = default;

    // Null with `error` set when the bytes are neither format, or are damaged.
    static std::unique_ptr<SoundFile> Open(std::vector<uint8_t> bytes, std::string& error);

    int sampleRate() const { return _rate; }
    int channels() const { return _channels; }
    // Frames the header announces; -1 when unknown.
    int64_t frames() const { return _frames; }
    // The title and artist tags, where the format carries them (Vorbis comments); else empty.
    const std::string& title() const { return _title; }
    const std::string& artist() const { return _artist; }

    // Up to `frames` frames; 0 at the end, -1 on a decoding error.
    virtual int64_t Read(float* out, int64_t frames) = 0;
    // Back to the first frame.
    virtual bool Rewind() = 0;

protected:
    int _rate = 0;
    int _channels = 0;
    int64_t _frames = -1;
    std::string _title, _artist;
};

}  // namespace engine::web
