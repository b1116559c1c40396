#pragma once
// Spectral flux at a fixed 100 frames per second from log-compressed band magnitudes
// (about six bands per octave from 30 Hz to 11 kHz).
// Samples are pushed in blocks as they are decoded; only one analysis window is kept.
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/analysis/FftReal.h"

namespace engine::analysis {

class OnsetEnvelope {
public:
    static constexpr double kFrameRate = 100.0;
    static constexpr double kHighHz = 5000.0;
    static constexpr double kBassHz = 200.0;

    explicit OnsetEnvelope(int sampleRate);

    void Push(std::span<const float> mono);
    // Pads the end so that every pushed sample lies in some frame's centre hop.
    void Finish();

    // Frame i is centred on time i / kFrameRate; its flux is the rise over an earlier frame,
    // summed over all bands, and over the bands above kHighHz alone (drums and picked attacks).
    const std::vector<float>& Flux() const { return _flux; }
    const std::vector<float>& HighFlux() const { return _highFlux; }
    // The same rise over the bands below kBassHz alone: kick and bass, which mark the beat more than
    // the hats between.
    const std::vector<float>& BassFlux() const { return _bassFlux; }
    // Frame loudness (window RMS), used to find where the music starts and ends.
    const std::vector<float>& Level() const { return _level; }
    // Coarse log spectra (half-octave groups of bands), one row of SpectrumGroups() values per
    // kSpectrumFrames frames: what the bar and section finder compares harmony and timbre with.
    static constexpr int kSpectrumFrames = 4;
    const std::vector<float>& Spectra() const { return _spectra; }
    int SpectrumGroups() const { return _groupCount; }
    // Loudest frame's RMS (1 for a full-scale square wave).
    float LoudestLevel() const { return _loudest; }
    // Length of the pushed audio in seconds.
    double Duration() const;

private:
    void ProcessReadyFrames();
    void ComputeFrame(const float* window);

    int _decimation;
    double _rate;  // after decimation
    int _windowSize;
    double _hop;
    FftReal _fft;
    std::vector<float> _hann;
    std::vector<int> _bandFirstBin;  // band b holds bins [_bandFirstBin[b], _bandFirstBin[b + 1])
    std::vector<float> _binsPerBand;
    std::vector<float> _bandWeight;
    int _firstHighBand = 0;
    int _firstAboveBassBand = 0;
    int _bandCount = 0;

    float _decimSum = 0.0f;
    int _decimCount = 0;
    std::int64_t _inputSamples = 0;
    float _loudest = 0.0f;

    std::vector<float> _buffer;  // decimated samples from absolute index _bufferStart on
    std::int64_t _bufferStart = 0;
    std::int64_t _nextFrame = 0;

    std::vector<float> _frame;
    std::vector<Complex> _spectrum;
    std::vector<float> _magnitude;
    std::vector<float> _bands;
    std::vector<std::vector<float>> _history;  // band magnitudes of the last kLag frames, a ring
    std::int64_t _framesDone = 0;

    int _groupCount = 0;
    std::vector<float> _spectrumSum;
    int _spectrumFrames = 0;
    std::vector<float> _spectra;

    std::vector<float> _flux;
    std::vector<float> _highFlux;
    std::vector<float> _bassFlux;
    std::vector<float> _level;
};

}  // namespace engine::analysis
