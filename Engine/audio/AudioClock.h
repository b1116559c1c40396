#pragma once
// The audio clock: the frames the device has taken, as 64-bit seconds. The count moves only
// when a callback runs (a whole buffer at a time), so between callbacks the clock interpolates
// along a filtered timeline of the callbacks (a delay-locked loop), which smooths their jitter
// and the device's drift. Readings are monotonic and lead the frames handed over by at most
// one burst of callbacks (one buffer for a device that calls once per buffer).
// The count keeps running through the global audio pause; a second reading leaves out the
// frames rendered while paused, so it stays on the song's position.
//
// One writer (the device thread, once per callback) and any number of readers; neither waits.
#include <atomic>
#include <cstdint>

namespace engine {

class AudioClock {
public:
    struct Reading {
        double frames = 0;                // frames the device has played
        double framesExcludingPause = 0;  // the same without the frames of the global pause
    };

    // Starts over at zero. Without smoothing a reading is the exact count of frames handed over
    // (the virtual device, whose callbacks take no time).
    void Reset(int sampleRate, int nominalBufferFrames, bool smooth, double bandwidthHz = kBandwidthHz);

    // Device thread, at the start of each callback: `framesBefore` frames were handed over
    // before this buffer of `frames`; `pausedBefore` of them were rendered in the global pause,
    // and `paused` tells whether this buffer is.
    void OnCallback(int64_t framesBefore, int frames, int64_t pausedBefore, bool paused, double now);

    // Any thread: the clock at time `now` on the device's time base.
    Reading Read(double now);
    double Seconds(double now) { return Read(now).frames / _rate; }
    double SecondsExcludingPause(double now) { return Read(now).framesExcludingPause / _rate; }
    int sampleRate() const { return static_cast<int>(_rate); }

    // The loop's bandwidth: low enough to filter scheduler jitter, high enough to follow a
    // device whose pace wanders (a timer-paced device such as SDL's dummy driver). 3 Hz keeps
    // both under half a millisecond in bench_audio; 1 Hz would suit only steady devices.
    static constexpr double kBandwidthHz = 3.0;
    // A callback this far from where the loop expects it (a stall, a device restart) restarts it.
    static constexpr double kResetError = 0.25;
    // Callbacks that all come this much late (or early) in a row mean the device's pace itself
    // has moved (a device paced by a timer, an underrun): the loop moves with it at once
    // instead of over a second. Lone late callbacks are scheduler jitter and stay filtered.
    static constexpr double kStepError = 0.001;
    static constexpr int kStepCallbacks = 4;

private:
    struct Snapshot {
        int64_t base = 0;
        int frames = 0;
        int64_t pausedBefore = 0;
        bool paused = false;
        double callbackTime = 0;     // filtered time of the callback
        double secondsPerFrame = 0;  // filtered length of one frame
        int lead = 0;                // how far past the frames handed over a reading may go
        bool valid = false;
    };
    // The phase step that the recent errors show, or 0.
    double PhaseStep(double error, int callbacksPerBurst);
    void Publish(const Snapshot& s);
    Snapshot Load() const;
    static void StoreMax(std::atomic<double>& slot, double& value);

    double _rate = 48000;
    bool _smooth = false;
    double _b = 0, _c = 0;  // loop gains
    int _nominalFrames = 256;

    // Loop state, device thread only.
    bool _locked = false;
    double _predicted = 0;  // where the loop expects the next callback
    double _secondsPerFrame = 0;
    double _lastArrival = 0;
    int _burstFrames = 0;      // frames of the callbacks that arrived together with this one
    int _lastBurstFrames = 0;  // and of the burst before
    static constexpr uint32_t kErrorRing = 16;
    double _errors[kErrorRing] = {};  // the last prediction errors, newest at _errorCount - 1
    uint32_t _errorCount = 0;         // wraps harmlessly: the ring size divides 2^32

    // The last callback as published to readers (a sequence lock over atomics).
    std::atomic<uint32_t> _seq{0};
    std::atomic<int64_t> _base{0};
    std::atomic<int> _frames{0};
    std::atomic<int64_t> _pausedBefore{0};
    std::atomic<bool> _paused{false};
    std::atomic<double> _callbackTime{0};
    std::atomic<double> _spf{0};
    std::atomic<int> _lead{0};
    std::atomic<bool> _valid{false};

    // Highest readings handed out, so that readers never see the clock step back.
    std::atomic<double> _lastFrames{0};
    std::atomic<double> _lastExcluding{0};
};

}  // namespace engine
