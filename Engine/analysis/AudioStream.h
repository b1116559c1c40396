#pragma once
// Streamed decoding of one audio file into mono blocks, so that an hour of audio never sits in memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace engine {
class DecodeSpeedGuard;
}

namespace engine::analysis {

class AudioStream {
public:
    // Opens a file that libsndfile can decode; on failure returns nothing and sets error.
    static std::optional<AudioStream> Open(const std::filesystem::path& path, std::string& error);

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Frame count the header announces; may be 0 or approximate for compressed formats.
    std::int64_t AnnouncedFrames() const { return _announcedFrames; }
    // The header gives a longer data chunk than the file holds (a WAV or AIFF cut short); the
    // decoder then reads what is there and ends without an error.
    bool ShorterThanItsHeader() const { return _shorterThanHeader; }

    // Decodes up to maxFrames frames mixed down to mono into out (resized to the count read).
    // Returns false on a decoding error (error set); an empty out with true means the end.
    bool ReadMono(std::vector<float>& out, std::size_t maxFrames, std::string& error);

private:
    struct Closer {
        void operator()(SNDFILE* file) const;
    };
    std::unique_ptr<SNDFILE, Closer> _file;
    int _sampleRate = 0;
    int _channels = 0;
    std::int64_t _announcedFrames = 0;
    std::int64_t _decodedFrames = 0;
    bool _shorterThanHeader = false;
    std::vector<float> _interleaved;
    std::shared_ptr<DecodeSpeedGuard> _speed;  // shared: the stream is moved around in an optional
};

}  // namespace engine::analysis
