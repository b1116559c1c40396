/*
 * Turns a sound file into interleaved float frames at a chosen rate. Open sets up libsndfile on
 * the ReadStream, checks the header and sizes the buffers; Read then copies from _pending and
 * calls Refill whenever that runs dry. Refill decodes one chunk, drops surplus channels and
 * resamples if the rates differ. SetOutputRate and Restart both discard pending output and go back
 * to the first frame. Nothing here locks, so one thread at a time may use a decoder.
 */
#include "Engine/audio/ClipDecoder.h"

#include "Engine/audio/AudioBounds.h"
#include "Engine/audio/OpenFailure.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// libsndfile's virtual I/O over our ReadStream, so packed files never need a path.
struct ClipDecoder::Io {
    // Borrowed from ClipDecoder's _stream. libsndfile keeps the address of this Io, so it lives on
    // the heap while the file is open.
    ReadStream* stream = nullptr;

    static sf_count_t Length(void* user) { return static_cast<Io*>(user)->stream->Size(); }
    // The three origins become one absolute offset: with SEEK_END, -128 in a 1000-byte stream
    // seeks to 872. Failure is reported as -1.
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        ReadStream& s = *static_cast<Io*>(user)->stream;
        sf_count_t target = offset;
        if (whence == SEEK_CUR)
            target += s.Tell();
        else if (whence == SEEK_END)
            target += s.Size();
        if (!s.Seek(target)) return -1;
        return s.Tell();
    }
    static sf_count_t Read(void* dst, sf_count_t count, void* user) {
        return static_cast<Io*>(user)->stream->Read(dst, count);
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return static_cast<Io*>(user)->stream->Tell(); }
    static SF_VIRTUAL_IO Table() {
        SF_VIRTUAL_IO vio{};
        vio.get_filelen = &Length;
        vio.seek = &Seek;
        vio.read = &Read;
        vio.write = &Write;
        vio.tell = &Tell;
        return vio;
    }
};

// The file closes in the body, before the members are destroyed, so _io and _stream still exist
// for any callback sf_close makes.
ClipDecoder::~ClipDecoder() {
    if (_resampler) soxr_delete(_resampler);
    if (_file) sf_close(_file);
}

std::unique_ptr<ClipDecoder> ClipDecoder::Open(std::unique_ptr<ReadStream> stream, std::string& error) {
    if (!stream) {
        error = "the file is missing";
        return nullptr;
    }
    std::unique_ptr<ClipDecoder> d(new ClipDecoder());
    d->_stream = std::move(stream);
    d->_io = std::make_unique<Io>();
    d->_io->stream = d->_stream.get();
    SF_VIRTUAL_IO vio = Io::Table();
    SF_INFO info{};
    d->_file = sf_open_virtual(&vio, SFM_READ, &info, d->_io.get());
    if (!d->_file) {
        // With no handle to ask, the null form gives the reason of the failed open. The stream is
        // then rewound to show its first bytes to DescribeOpenFailure.
        const std::string reason = sf_strerror(nullptr);
        uint8_t head[16] = {};
        int64_t got = d->_stream->Seek(0) ? d->_stream->Read(head, sizeof head) : 0;
        error = DescribeOpenFailure(reason, head, got > 0 ? static_cast<size_t>(got) : 0, {});
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        error = "the header names no channels or no sample rate";
        return nullptr;
    }
    // Everything below sizes buffers from the header, so it is checked first.
    if (std::string refused = AudioBounds::CheckHeader(info.samplerate, info.channels,
                                                       info.frames < SF_COUNT_MAX ? info.frames : -1);
        !refused.empty()) {
        error = std::move(refused);
        return nullptr;
    }
    d->_fileRate = info.samplerate;
    d->_fileChannels = info.channels;
    d->_channels = std::min(info.channels, 2);
    // An unknown length is kept as -1, which makes ClipStream count the frames itself.
    d->_announcedFrames = (info.frames > 0 && info.frames < SF_COUNT_MAX) ? info.frames : -1;
    d->_fileChunk.resize(static_cast<size_t>(kInputChunk * d->_fileChannels));
    d->_inChunk.resize(static_cast<size_t>(kInputChunk * d->_channels));
    // At the file's own rate this builds no resampler, but its Restart creates the _speed guard
    // that Refill relies on.
    if (!d->SetOutputRate(d->_fileRate, error)) return nullptr;
    return d;
}

bool ClipDecoder::SetOutputRate(int rate, std::string& error) {
    if (_resampler) {
        soxr_delete(_resampler);
        _resampler = nullptr;
    }
    _outRate = rate;
    if (rate != _fileRate) {
        soxr_error_t e = nullptr;
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
        soxr_runtime_spec_t rt = soxr_runtime_spec(1);  // no worker threads of its own
        _resampler = soxr_create(_fileRate, rate, static_cast<unsigned>(_channels), &e, &io, &q, &rt);
        if (!_resampler || e) {
            error = std::string("the resampler failed: ") + (e ? e : "unknown error");
            return false;
        }
    }
    if (!Restart()) {
        error = _error;
        return false;
    }
    return true;
}

int64_t ClipDecoder::announcedOutputFrames() const {
    if (_announcedFrames < 0) return -1;
    if (_outRate == _fileRate) return _announcedFrames;
    // 1000 frames from 44100 to 48000 Hz come to 1088.4, rounded to 1088.
    return std::llround(static_cast<double>(_announcedFrames) * _outRate / _fileRate);
}

// Clears what a previous pass left, including the failure flag; _error keeps its old text, so
// failed() tells whether it applies. The new guard picks up a clock set since the last restart.
bool ClipDecoder::Restart() {
    _decodedFileFrames = 0;
    _speed = std::make_unique<DecodeSpeedGuard>(_fileRate, _clock ? _clock : DecodeSpeedGuard::SteadySeconds);
    _inputDone = false;
    _flushed = false;
    _failed = false;
    _pending.clear();
    _pendingPos = 0;
    // Without this, old filter history would run into the first frames, and a flushed resampler
    // would not be ready for new input.
    if (_resampler) soxr_clear(_resampler);
    if (sf_seek(_file, 0, SEEK_SET) == 0) return true;
    // Some decoders cannot seek; opening the file again always lands on the first frame.
    sf_close(_file);
    _file = nullptr;
    if (!_stream->Seek(0)) {
        _error = "the file cannot be read from its start again";
        _failed = true;
        return false;
    }
    SF_VIRTUAL_IO vio = Io::Table();
    SF_INFO info{};
    _file = sf_open_virtual(&vio, SFM_READ, &info, _io.get());
    if (!_file) {
        _error = sf_strerror(nullptr);
        _failed = true;
        return false;
    }
    return true;
}

// True means the step made progress, even with nothing pending yet; false means the end or a
// failure. Read therefore looks at _pending again after each call.
bool ClipDecoder::Refill() {
    _pending.clear();
    _pendingPos = 0;
    const auto ch = static_cast<size_t>(_channels);
    if (!_file) return false;
    if (!_inputDone) {
        _speed->Begin();
        sf_count_t got = sf_readf_float(_file, _fileChunk.data(), kInputChunk);
        const bool fastEnough = _speed->End(got);
        if (!fastEnough) {
            // _flushed is set as well, so later calls deliver no resampler tail after the refusal.
            _inputDone = true;
            _flushed = true;
            _failed = true;
            _error = DecodeSpeedGuard::TooSlow();
            return false;
        }
        // End of file and decode errors both go on to the flush below, so frames already inside
        // the resampler are still delivered.
        if (got <= 0) {
            _inputDone = true;
            if (sf_error(_file) != SF_ERR_NO_ERROR) {
                _failed = true;
                _error = sf_strerror(_file);
            }
        } else {
            _decodedFileFrames += got;
            // A header may understate the length: the decoded frames are held to the limit too.
            if (AudioBounds::TooManyFrames(_decodedFileFrames, _fileRate)) {
                _inputDone = true;
                _flushed = true;
                _failed = true;
                _error = AudioBounds::TooLong();
                return false;
            }
            const auto fileCh = static_cast<size_t>(_fileChannels);
            if (fileCh == ch) {
                std::memcpy(_inChunk.data(), _fileChunk.data(),
                            static_cast<size_t>(got) * ch * sizeof(float));
            } else {
                // Channels past the second are dropped, not mixed in: a six-channel frame keeps
                // samples 0 and 1.
                for (sf_count_t i = 0; i < got; ++i)
                    for (size_t c = 0; c < ch; ++c)
                        _inChunk[i * ch + c] = _fileChunk[i * fileCh + c];
            }
            if (!_resampler) {
                _pending.assign(_inChunk.begin(), _inChunk.begin() + static_cast<std::ptrdiff_t>(got * ch));
                return true;
            }
            // 2048 frames from 44100 to 48000 Hz need 2230, and with 64 to spare the room is 2294.
            size_t room =
                static_cast<size_t>(std::ceil(static_cast<double>(got) * _outRate / _fileRate)) + 64;
            size_t used = 0;
            while (used < static_cast<size_t>(got)) {
                size_t base = _pending.size();
                _pending.resize(base + room * ch);
                size_t idone = 0, odone = 0;
                soxr_process(_resampler, _inChunk.data() + used * ch, static_cast<size_t>(got) - used, &idone,
                             _pending.data() + base, room, &odone);
                _pending.resize(base + odone * ch);
                used += idone;
                if (idone == 0 && odone == 0) break;  // cannot happen with room to spare; never spin
            }
            return true;  // the resampler's start-up delay may leave nothing pending yet
        }
    }
    // Null input tells soxr that the input has ended. Each call hands out up to 4096 tail frames,
    // and the first empty one sets _flushed.
    if (_resampler && !_flushed) {
        const size_t room = 4096;
        _pending.resize(room * ch);
        size_t odone = 0;
        soxr_process(_resampler, nullptr, 0, nullptr, _pending.data(), room, &odone);
        _pending.resize(odone * ch);
        if (odone == 0) _flushed = true;
        return odone > 0;
    }
    return false;
}

// Serves leftovers before decoding more, so the request size does not change the chunks fed to the
// resampler. Asking for 3000 frames at the file's own rate takes 2048 from one chunk and 952 from
// the next, leaving 1096 pending. A short count may also mean a failure, which failed() tells
// apart.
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
