#pragma once
// Reads a sound file through a ReadStream with libsndfile (WAV, FLAC, Ogg Vorbis, Opus, MP3),
// keeps at most two channels, and resamples it with libsoxr to the output rate. The input is
// always taken in the same fixed chunks, so the output does not depend on how it is asked for:
// a streamed clip and a fully decoded copy of the same file give the same samples.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/core/ReadStream.h"

typedef struct sf_private_tag SNDFILE;
struct soxr;

namespace engine {

class DecodeSpeedGuard;

class ClipDecoder {
public:
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Opens the file; null with `error` set when the stream is missing or not a sound file.
    static std::unique_ptr<ClipDecoder> Open(std::unique_ptr<ReadStream> stream, std::string& error);

    int fileRate() const { return _fileRate; }
    int fileChannels() const { return _fileChannels; }
    int channels() const { return _channels; }  // channels delivered: the file's, at most two
    // Frames the file header announces at its own rate (exact for our formats, estimated for some MP3s).
    int64_t announcedFrames() const { return _announcedFrames; }

    // Chooses the rate of the frames that Read delivers and starts over from the beginning.
    bool SetOutputRate(int rate, std::string& error);
    int outputRate() const { return _outRate; }
    // The announced length at the output rate.
    int64_t announcedOutputFrames() const;

    // Delivers up to `frames` frames at the output rate; fewer only at the end of the file.
    int64_t Read(float* out, int64_t frames);
    // Back to the first frame (and a fresh resampler).
    bool Restart();

    // File frames decoded since the last restart, and whether decoding stopped with an error.
    int64_t decodedFileFrames() const { return _decodedFileFrames; }
    bool failed() const { return _failed; }
    const std::string& lastError() const { return _error; }

    static constexpr int kInputChunk = 2048;  // file frames per decode step

    // The clock the decode speed is judged by (seconds); for tests. Takes effect at the next restart.
    void SetSpeedClock(std::function<double()> clock) { _clock = std::move(clock); }

private:
    ClipDecoder() = default;
    bool Refill();  // decodes (and resamples) one input chunk into the pending output

    struct Io;
    std::unique_ptr<ReadStream> _stream;
    std::unique_ptr<Io> _io;
    SNDFILE* _file = nullptr;
    soxr* _resampler = nullptr;
    int _fileRate = 0;
    int _fileChannels = 0;
    int _channels = 0;
    int _outRate = 0;
    int64_t _announcedFrames = 0;
    int64_t _decodedFileFrames = 0;
    bool _inputDone = false;
    bool _flushed = false;
    bool _failed = false;
    std::string _error;
    std::vector<float> _fileChunk;  // kInputChunk * file channels
    std::vector<float> _inChunk;    // kInputChunk * channels
    std::vector<float> _pending;    // output frames not yet delivered
    size_t _pendingPos = 0;         // in samples
    std::function<double()> _clock;
    std::unique_ptr<DecodeSpeedGuard> _speed;
};

}  // namespace engine
