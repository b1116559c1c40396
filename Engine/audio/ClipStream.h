#pragma once
// A long clip (the song) played from its file instead of from memory. The first second is kept
// decoded (the preroll), so that playing from the start sounds at once; the rest is decoded
// ahead of the mixer into a ring of fixed blocks by one producer (the audio system's decoder
// thread, or the pulling thread of the virtual device) and consumed by the mixer. Blocks travel
// through two lock-free queues, so the mixer never waits or allocates.
//
// Each restart from the top opens a new epoch: blocks of an older epoch are handed back unused.
// After the last frame the producer wraps to the preroll's end, so a looping voice goes on
// without a gap. One voice plays a stream at a time.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/audio/ClipDecoder.h"
#include "Engine/audio/SpscQueue.h"

namespace engine {

class ClipStream {
public:
    static constexpr int kBlockFrames = 4096;
    static constexpr int kBlocks = 12;  // about one second ahead at 48 kHz
    static constexpr double kPrerollSeconds = 1.0;

    // Main thread: decodes the preroll and fills every block. Null with `error` set on failure.
    // A stream made with `decode` false never reads its file's samples: the preroll and every
    // later frame are silence, and nothing is ever decoded ahead.
    static std::unique_ptr<ClipStream> Create(std::unique_ptr<ClipDecoder> decoder, int outputRate,
                                              std::string& error, bool decode = true);
    // Main thread, only while no voice uses the stream and no producer runs: a new output rate.
    bool Reconfigure(int outputRate, std::string& error);

    std::string name;  // the clip's, for log lines

    int channels() const { return _channels; }
    int sampleRate() const { return _rate; }
    int64_t length() const { return _length; }  // frames at the output rate
    bool decodes() const { return _decode; }
    int64_t prerollFrames() const { return _prerollFrames; }
    const ClipDecoder& decoder() const { return *_decoder; }
    // Bytes held for samples: the preroll and the blocks.
    size_t bufferBytes() const { return (_preroll.capacity() + _blockData.capacity()) * sizeof(float); }

    // ---- producer side ----
    // Fills every free block; returns quickly when all are full.
    void Pump();

    // ---- consumer side (the mixer) ----
    // A voice starts from the top: returns the epoch it must read.
    uint32_t StartVoice();
    // Samples from frame `pos` on (at most `available` contiguous frames), or null when the
    // producer has not delivered them yet (an underrun: the caller plays silence and moves on).
    const float* Acquire(uint32_t epoch, int64_t pos, int64_t& available);
    // Hands blocks of older epochs back to the producer.
    void DrainStale(uint32_t epoch);
    // The voice is done with the stream.
    void EndVoice();
    int boundSlot = -1;  // the mixer's voice slot reading this stream, mixer thread only

    // ---- any thread ----
    int64_t underruns() const { return _underruns.load(std::memory_order_relaxed); }
    size_t filledBlocks() const { return _filled.SizeApprox(); }
    // Main thread: a decoding problem the producer met, reported once ("" when none).
    std::string TakeProblem();

private:
    struct Block {
        uint32_t epoch = 0;
        int64_t start = 0;
        int frames = 0;
    };
    ClipStream() = default;
    bool Prepare(int outputRate, std::string& error);
    void RestartProducer();
    void FillBlocks();
    float* BlockData(int index) {
        return _blockData.data() + static_cast<size_t>(index) * kBlockFrames * _channels;
    }
    void Release(int index);

    // Held by the producer side (Pump, Reconfigure) so that a rate change never meets a pump in
    // progress; the mixer never takes it.
    std::mutex _producerMutex;
    std::unique_ptr<ClipDecoder> _decoder;
    bool _decode = true;
    int _channels = 1;
    int _rate = 48000;
    int64_t _length = 0;
    int64_t _prerollFrames = 0;
    std::vector<float> _preroll;
    std::vector<float> _blockData;
    std::vector<float> _scratch;
    std::vector<Block> _blocks;
    SpscQueue<uint16_t, 16> _filled;  // producer to mixer
    SpscQueue<uint16_t, 16> _free;    // mixer to producer

    std::atomic<uint32_t> _wantEpoch{0};  // written by the mixer, read by the producer
    // Producer only.
    uint32_t _producerEpoch = 0;
    int64_t _next = 0;
    // Mixer only.
    uint32_t _consumerEpoch = 0;
    int _current = -1;
    bool _consumedSinceRestart = false;

    std::atomic<int64_t> _underruns{0};
    std::atomic<bool> _problem{false};
    std::string _problemText;  // written by the producer before _problem is raised
    bool _problemReported = false;
};

}  // namespace engine
