/*
 * Plays a clip from a preroll kept in memory, followed by blocks decoded ahead. Block indices
 * circulate: FillBlocks takes one from _free and pushes it to _filled; Acquire pops it there and
 * Release gives it back. Pump and Reconfigure share _producerMutex, while StartVoice and Acquire
 * take no lock and reach the producer through the queues and _wantEpoch. The epoch stamped on a
 * block tells leftovers of an earlier start from fresh ones.
 */
#include "Engine/audio/ClipStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

std::unique_ptr<ClipStream> ClipStream::Create(std::unique_ptr<ClipDecoder> decoder, int outputRate,
                                               std::string& error, bool decode) {
    std::unique_ptr<ClipStream> s(new ClipStream());
    s->_decoder = std::move(decoder);
    s->_decode = decode;
    s->_channels = s->_decoder->channels();
    s->_blocks.resize(kBlocks);
    if (!s->Prepare(outputRate, error)) return nullptr;
    return s;
}

// The mutex holds off Pump but not Acquire, so no voice may be reading while this runs. The blocks
// go back to _free before Prepare replaces the buffers.
bool ClipStream::Reconfigure(int outputRate, std::string& error) {
    std::lock_guard lock(_producerMutex);
    if (_current >= 0) Release(_current);
    _current = -1;
    uint16_t index = 0;
    while (_filled.Pop(index))
        _free.Push(index);
    return Prepare(outputRate, error);
}

bool ClipStream::Prepare(int outputRate, std::string& error) {
    if (!_decoder->SetOutputRate(outputRate, error)) return false;
    _rate = outputRate;
    const auto ch = static_cast<size_t>(_channels);
    _scratch.resize(static_cast<size_t>(kBlockFrames) * ch);
    _length = _decoder->announcedOutputFrames();
    if (_length < 0) {
        // The header does not say how long the file is: count it once.
        _length = 0;
        while (int64_t got = _decoder->Read(_scratch.data(), kBlockFrames))
            _length += got;
        if (!_decoder->Restart()) {
            error = _decoder->lastError();
            return false;
        }
    }
    _prerollFrames = std::min<int64_t>(_length, std::llround(kPrerollSeconds * outputRate));
    _preroll.assign(static_cast<size_t>(_prerollFrames) * ch, 0.0f);
    const int64_t got = _decode ? _decoder->Read(_preroll.data(), _prerollFrames) : _prerollFrames;
    if (got == 0 && _prerollFrames > 0) {
        error = _decoder->failed() ? _decoder->lastError() : "the file holds no audio";
        return false;
    }
    _blockData.assign(static_cast<size_t>(kBlocks) * kBlockFrames * ch, 0.0f);
    _next = _prerollFrames;
    _wantEpoch.store(_consumerEpoch, std::memory_order_relaxed);
    _producerEpoch = _consumerEpoch;
    _consumedSinceRestart = false;
    // Both queues are empty only on the first call; after Reconfigure the indices are already in
    // _free, and pushing them again would hand one block out twice.
    if (_free.SizeApprox() == 0 && _filled.SizeApprox() == 0)
        for (uint16_t i = 0; i < kBlocks; ++i)
            _free.Push(i);
    FillBlocks();
    return true;
}

void ClipStream::RestartProducer() {
    if (!_decode) {
        _next = _prerollFrames;
        return;
    }
    _decoder->Restart();
    // Decoding through the preroll again (rather than seeking) keeps the resampler's history,
    // so the blocks join the preroll sample for sample.
    int64_t left = _prerollFrames;
    while (left > 0) {
        int64_t got = _decoder->Read(_scratch.data(), std::min<int64_t>(left, kBlockFrames));
        if (got == 0) break;
        left -= got;
    }
    _next = _prerollFrames;
}

void ClipStream::Pump() {
    std::lock_guard lock(_producerMutex);
    FillBlocks();
}

void ClipStream::FillBlocks() {
    if (_prerollFrames >= _length) return;  // all of it is in the preroll
    if (!_decode) return;                   // silence: the mixer plays none of the blocks
    for (;;) {
        // Looked at before each block, so a restart asked for during filling takes effect at the
        // next block.
        uint32_t want = _wantEpoch.load(std::memory_order_acquire);
        if (want != _producerEpoch) {
            _producerEpoch = want;
            RestartProducer();
        }
        uint16_t index = 0;
        if (!_free.Pop(index)) return;
        Block& b = _blocks[index];
        b.epoch = _producerEpoch;
        b.start = _next;
        b.frames = static_cast<int>(std::min<int64_t>(kBlockFrames, _length - _next));
        float* dst = BlockData(index);
        int64_t got = _decoder->Read(dst, b.frames);
        if (got < b.frames) {
            // A file shorter than its header says plays out as silence up to the announced length
            // (and the resampler's rounding may leave the last frame or two to fill as well).
            std::fill(dst + got * _channels, dst + static_cast<int64_t>(b.frames) * _channels, 0.0f);
            bool broken = _decoder->failed() || _decoder->decodedFileFrames() < _decoder->announcedFrames();
            if (broken && !_problem.load(std::memory_order_relaxed)) {
                // Written once, before the release store, so TakeProblem can read it without the
                // mutex after its acquire load.
                _problemText =
                    _decoder->failed() ? _decoder->lastError() : "the file ends before its announced length";
                _problem.store(true, std::memory_order_release);
            }
        }
        _next += b.frames;
        _filled.Push(index);
        // Going back to just after the preroll queues a looping voice's next round behind the last
        // block. The epoch stays the same.
        if (_next >= _length) RestartProducer();
    }
}

// Returns the epoch the voice must pass to Acquire. If no block was taken since the last restart,
// the queued ones still begin right after the preroll and are used again.
uint32_t ClipStream::StartVoice() {
    if (_consumedSinceRestart) {
        // Blocks already used are gone: the producer must start over after the preroll.
        if (_current >= 0) Release(_current);
        _current = -1;
        ++_consumerEpoch;
        _consumedSinceRestart = false;
        _wantEpoch.store(_consumerEpoch, std::memory_order_release);
    }
    DrainStale(_consumerEpoch);
    return _consumerEpoch;
}

// Gives a pointer to the frame at `pos` and the number of frames readable from there: with a
// 24000-frame preroll, position 23900 yields 100. A block that does not hold `pos` is given up, so
// within an epoch positions may only move forward or, at the clip's end, wrap to the start. With
// nothing queued the result is null and an underrun is counted.
const float* ClipStream::Acquire(uint32_t epoch, int64_t pos, int64_t& available) {
    const auto ch = static_cast<int64_t>(_channels);
    if (pos < _prerollFrames) {
        available = _prerollFrames - pos;
        return _preroll.data() + pos * ch;
    }
    for (;;) {
        if (_current >= 0) {
            const Block& b = _blocks[_current];
            if (b.epoch == epoch && b.start <= pos && pos < b.start + b.frames) {
                available = b.start + b.frames - pos;
                return BlockData(_current) + (pos - b.start) * ch;
            }
            Release(_current);
            _current = -1;
        }
        uint16_t index = 0;
        if (!_filled.Pop(index)) {
            _underruns.fetch_add(1, std::memory_order_relaxed);
            available = 0;
            return nullptr;
        }
        _current = index;
        _consumedSinceRestart = true;
    }
}

// Epochs enter the queue in order, so the first match ends the search. An old block pushed after
// this is dropped by Acquire.
void ClipStream::DrainStale(uint32_t epoch) {
    while (const uint16_t* front = _filled.Peek()) {
        if (_blocks[*front].epoch == epoch) return;
        uint16_t index = 0;
        _filled.Pop(index);
        Release(index);
    }
}

// Queued blocks stay put; the next StartVoice decides whether they can be reused.
void ClipStream::EndVoice() {
    boundSlot = -1;
}

void ClipStream::Release(int index) {
    _free.Push(static_cast<uint16_t>(index));
}

// Hands the text out once; later calls return an empty string.
std::string ClipStream::TakeProblem() {
    if (_problemReported || !_problem.load(std::memory_order_acquire)) return {};
    _problemReported = true;
    return _problemText;
}

}  // namespace engine
