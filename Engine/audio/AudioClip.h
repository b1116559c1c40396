#pragma once
// A sound asset: decoded in full (effects) or streamed from its file (long music), at the rate
// of the audio output. `samples()` and `frequency()` describe the file as it was made; the
// mixer plays the resampled copy, which lasts the same `length()`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/core/ReadStream.h"

namespace engine {

struct PcmBuffer;
class ClipStream;
class ClipDecoder;

struct AudioClipLoadOptions {
    // Rate to decode to; 0: the current world's audio output rate (48000 without one).
    int outputRate = 0;
    // Clips longer than this stream from their file; shorter ones are decoded in full.
    double streamLongerThan = 20.0;
    // A short clip whose file announces its length is only opened now and decoded in full when
    // first played (its samples first asked for); a run that never plays it never decodes it.
    bool decodeWhenFirstPlayed = false;
    // When false, a streamed clip is opened and measured but never decoded: it plays as silence
    // of its own length (for runs nobody hears).
    bool decodeStreams = true;
};

class AudioClip {
public:
    AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    std::string name;
    // Why the file could not be loaded, when it could not (the error line says the same).
    std::string loadError;

    // Seconds; 0 for a clip that failed to load.
    float length() const;
    // Frames of the file at its own rate.
    int samples() const { return static_cast<int>(_samples); }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    bool streamed() const { return _stream != nullptr; }
    // True when the clip has nothing to play (a load failure, or an empty file).
    bool empty() const;

    // A clip from samples made in code: `interleaved` holds frames * channels values at `frequency`.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency, int outputRate = 0);

    // ---- engine side ----
    // The decoded frames, or null for a streamed or empty clip. A clip decoded on first play
    // decodes here, the first time (main thread).
    const std::shared_ptr<PcmBuffer>& pcm() const;
    // False while a clip waits for its first play to be decoded.
    bool decoded() const { return !_undecoded; }
    const std::shared_ptr<ClipStream>& stream() const { return _stream; }
    // The rate the clip's frames are stored at.
    int outputRate() const;
    // Frames at the output rate, as the mixer plays them.
    int64_t outputFrames() const;
    // Converts the clip to another output rate (when the device's rate differs from the one it
    // was loaded for). A streamed clip can only change while no voice plays it. False on failure.
    bool ConvertTo(int outputRate, std::string& error);

private:
    friend std::shared_ptr<AudioClip> LoadAudioClip(std::unique_ptr<ReadStream>, std::string,
                                                    const AudioClipLoadOptions&);
    // Decodes the whole file from `decoder` (set to its output rate) into _pcm; logs problems.
    void DecodeAll(ClipDecoder& decoder);

    mutable std::unique_ptr<ClipDecoder> _undecoded;  // opened, waiting for the first play
    int64_t _samples = 0;
    int _frequency = 0;
    int _channels = 0;
    std::shared_ptr<PcmBuffer> _pcm;
    std::shared_ptr<ClipStream> _stream;
};

// Decodes a clip from a stream. A missing or undecodable file gives one error log line naming
// the clip and an empty clip (length 0), never null.
std::shared_ptr<AudioClip> LoadAudioClip(std::unique_ptr<ReadStream> stream, std::string name,
                                         const AudioClipLoadOptions& options);
std::shared_ptr<AudioClip> LoadAudioClip(std::unique_ptr<ReadStream> stream, std::string name);

}  // namespace engine
