// The clip decoder in the browser build: the sound file reader of this folder and the linear
// resampler in place of libsndfile and libsoxr. The class's opaque `Io` holds both; the
// desktop's library handles stay null here.
#include "Engine/audio/ClipDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/audio/AudioBounds.h"
#include "Engine/platform/web/audio/LinearResampler.h"
#include "Engine/platform/web/audio/SoundFile.h"

namespace engine {

namespace {
// The page decodes on its one thread, a chunk at a time while the sound plays, on devices far
// slower than a desktop (a low-end phone, a busy machine): a song must only keep well ahead of
// the speaker, and a file that cannot is still cut off before it stalls the frames.
constexpr double kPageMinSpeed = 4.0;
}  // namespace

struct ClipDecoder::Io {
    std::unique_ptr<web::SoundFile> file;
    web::LinearResampler resampler;
    bool resampling = false;
};

ClipDecoder::~ClipDecoder() {
    // The desktop's library handles are never set here.
    static_cast<void>(_file);
    static_cast<void>(_resampler);
}

std::unique_ptr<ClipDecoder> ClipDecoder::Open(std::unique_ptr<ReadStream> stream, std::string& error) {
    if (!stream) {
        error = "the file is missing";
        return nullptr;
    }
    std::unique_ptr<ClipDecoder> d(new ClipDecoder());
    d->_stream = std::move(stream);
    d->_io = std::make_unique<Io>();
    d->_io->file = web::SoundFile::Open(ReadAll(*d->_stream), error);
    if (!d->_io->file) return nullptr;
    const web::SoundFile& f = *d->_io->file;
    if (f.channels() < 1 || f.sampleRate() < 1) {
        error = "the header names no channels or no sample rate";
        return nullptr;
    }
    // Everything below sizes buffers from the header, so it is checked first.
    if (std::string refused = AudioBounds::CheckHeader(f.sampleRate(), f.channels(), f.frames());
        !refused.empty()) {
        error = std::move(refused);
        return nullptr;
    }
    d->_fileRate = f.sampleRate();
    d->_fileChannels = f.channels();
    d->_channels = std::min(f.channels(), 2);
    d->_announcedFrames = f.frames();
    d->_fileChunk.resize(static_cast<size_t>(kInputChunk * d->_fileChannels));
    d->_inChunk.resize(static_cast<size_t>(kInputChunk * d->_channels));
    if (!d->SetOutputRate(d->_fileRate, error)) return nullptr;
    return d;
}

bool ClipDecoder::SetOutputRate(int rate, std::string& error) {
    if (rate < 1) {
        error = "the output rate must be positive";
        return false;
    }
    _outRate = rate;
    _io->resampling = rate != _fileRate;
    if (!Restart()) {
        error = _error;
        return false;
    }
    return true;
}

int64_t ClipDecoder::announcedOutputFrames() const {
    if (_announcedFrames < 0) return -1;
    if (_outRate == _fileRate) return _announcedFrames;
    return std::llround(static_cast<double>(_announcedFrames) * _outRate / _fileRate);
}

bool ClipDecoder::Restart() {
    _decodedFileFrames = 0;
    _speed = std::make_unique<DecodeSpeedGuard>(_fileRate, _clock ? _clock : DecodeSpeedGuard::SteadySeconds,
                                                kPageMinSpeed);
    _inputDone = false;
    _flushed = false;
    _failed = false;
    _pending.clear();
    _pendingPos = 0;
    _io->resampler.Reset(_channels, _fileRate, _outRate);
    if (_io->file->Rewind()) return true;
    _error = "the file cannot be read from its start again";
    _failed = true;
    return false;
}

bool ClipDecoder::Refill() {
    _pending.clear();
    _pendingPos = 0;
    const auto ch = static_cast<size_t>(_channels);
    if (!_inputDone) {
        _speed->Begin();
        const int64_t got = _io->file->Read(_fileChunk.data(), kInputChunk);
        if (!_speed->End(got)) {
            _inputDone = _flushed = _failed = true;
            _error = DecodeSpeedGuard::TooSlow(kPageMinSpeed);
            return false;
        }
        if (got <= 0) {
            _inputDone = true;
            if (got < 0) {
                _failed = true;
                _error = "the file is damaged: decoding stopped";
            }
        } else {
            _decodedFileFrames += got;
            // A header may understate the length: the decoded frames are held to the limit too.
            if (AudioBounds::TooManyFrames(_decodedFileFrames, _fileRate)) {
                _inputDone = _flushed = _failed = true;
                _error = AudioBounds::TooLong();
                return false;
            }
            const auto fileCh = static_cast<size_t>(_fileChannels);
            const auto frames = static_cast<size_t>(got);
            if (fileCh == ch) {
                std::memcpy(_inChunk.data(), _fileChunk.data(), frames * ch * sizeof(float));
            } else {
                for (size_t i = 0; i < frames; ++i)
                    for (size_t c = 0; c < ch; ++c)
                        _inChunk[i * ch + c] = _fileChunk[i * fileCh + c];
            }
            if (!_io->resampling) {
                _pending.assign(_inChunk.begin(),
                                _inChunk.begin() + static_cast<std::ptrdiff_t>(frames * ch));
                return true;
            }
            _io->resampler.Process(_inChunk.data(), frames, _pending);
            return true;
        }
    }
    if (_io->resampling && !_flushed) {
        _io->resampler.Flush(_pending);
        _flushed = true;
        return !_pending.empty();
    }
    return false;
}

int64_t ClipDecoder::Read(float* out, int64_t frames) {
    const auto ch = static_cast<size_t>(_channels);
    int64_t produced = 0;
    while (produced < frames) {
        size_t available = (_pending.size() - _pendingPos) / ch;
        if (available > 0) {
            size_t take = std::min<size_t>(available, static_cast<size_t>(frames - produced));
            std::memcpy(out + produced * static_cast<int64_t>(ch), _pending.data() + _pendingPos,
                        take * ch * sizeof(float));
            _pendingPos += take * ch;
            produced += static_cast<int64_t>(take);
            continue;
        }
        if (!Refill()) break;
    }
    return produced;
}

}  // namespace engine
