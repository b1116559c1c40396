#pragma once
// Onset strength at a fixed 100 frames per second: log-compressed, band-wise spectral flux.
// Samples are pushed in blocks as they are decoded; only one analysis window is kept.
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/analysis/FftReal.h"

namespace engine::analysis {

class OnsetEnvelope {
public:
    static constexpr double kFrameRate = 100.0;

    explicit OnsetEnvelope(int sampleRate);

    void Push(std::span<const float> mono);
    // Pads the end so that every pushed sample lies in some frame's centre hop.
    void Finish();

    // Frame i is centred on time i / kFrameRate; flux[i] compares it with an earlier frame.
    const std::vector<float>& Flux() const { return _flux; }
    // Frame loudness (window RMS), used to find where the music starts and ends.
    const std::vector<float>& Level() const { return _level; }
    float PeakAbs() const { return _peakAbs; }
    // Length of the pushed audio in seconds.
    double Duration() const;
    // Analysis window length in seconds (the flux of a sharp onset spreads over about this much).
    double WindowSeconds() const { return static_cast<double>(_windowSize) / _rate; }

private:
    void ProcessReadyFrames();
    void ComputeFrame(const float* window);

    int _decimation;
    double _rate;  // after decimation
    int _windowSize;
    double _hop;
    FftReal _fft;
    std::vector<float> _hann;
    std::vector<int> _bandOfBin;  // -1 for bins below the lowest band
    std::vector<float> _binsPerBand;
    int _bandCount = 0;

    float _decimSum = 0.0f;
    int _decimCount = 0;
    std::int64_t _inputSamples = 0;
    float _peakAbs = 0.0f;

    std::vector<float> _buffer;  // decimated samples from absolute index _bufferStart on
    std::int64_t _bufferStart = 0;
    std::int64_t _nextFrame = 0;

    std::vector<float> _frame;
    std::vector<Complex> _spectrum;
    std::vector<float> _bands;
    std::vector<std::vector<float>> _history;  // log bands of the last frames, ring of _lag entries
    std::int64_t _framesDone = 0;

    std::vector<float> _flux;
    std::vector<float> _level;
};

}  // namespace engine::analysis
