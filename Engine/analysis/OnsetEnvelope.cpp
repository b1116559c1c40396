#include "Engine/analysis/OnsetEnvelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::analysis {

namespace {

// Beat onsets show well below 5 kHz: average groups of samples down to about 11 kHz first.
constexpr double kMaxAnalysisRate = 11025.0;
// ~46 ms windows resolve kick drums and bass notes while keeping onsets sharp.
constexpr double kWindowSeconds = 0.046;
// Bands: six per octave from 30 Hz up; low bins are merged so that every band holds at least one bin.
constexpr double kLowestHz = 30.0;
constexpr double kBandsPerOctave = 6.0;
// Log compression knee: magnitudes are scaled so that a full-scale sine is about 1; the knee sits at -60 dB.
constexpr float kCompression = 1000.0f;
// Compare with the frame two hops back: successive 46 ms windows overlap too much for a crisp rise.
constexpr int kLag = 2;

int NearestPowerOfTwo(double n) {
    int p = 64;
    while (p * 2 <= n * std::numbers::sqrt2) p *= 2;
    return p;
}

}  // namespace

OnsetEnvelope::OnsetEnvelope(int sampleRate)
    : _decimation(std::max(1, static_cast<int>(sampleRate / kMaxAnalysisRate))),
      _rate(static_cast<double>(sampleRate) / _decimation),
      _windowSize(NearestPowerOfTwo(_rate * kWindowSeconds)),
      _hop(_rate / kFrameRate),
      _fft(_windowSize, false) {
    _hann.resize(static_cast<std::size_t>(_windowSize));
    for (int i = 0; i < _windowSize; ++i) {
        _hann[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / _windowSize));
    }
    const int bins = _windowSize / 2 + 1;
    _bandOfBin.assign(static_cast<std::size_t>(bins), -1);
    int lastRaw = -1;
    for (int k = 1; k < bins; ++k) {
        const double hz = k * _rate / _windowSize;
        if (hz < kLowestHz) continue;
        const int raw = static_cast<int>(std::floor(std::log2(hz / kLowestHz) * kBandsPerOctave));
        if (raw != lastRaw) {
            ++_bandCount;
            lastRaw = raw;
        }
        _bandOfBin[static_cast<std::size_t>(k)] = _bandCount - 1;
    }
    _binsPerBand.assign(static_cast<std::size_t>(_bandCount), 0.0f);
    for (int band : _bandOfBin) {
        if (band >= 0) _binsPerBand[static_cast<std::size_t>(band)] += 1.0f;
    }
    _frame.resize(static_cast<std::size_t>(_windowSize));
    _spectrum.resize(static_cast<std::size_t>(bins));
    _bands.resize(static_cast<std::size_t>(_bandCount));
    _history.assign(kLag, std::vector<float>(static_cast<std::size_t>(_bandCount), 0.0f));
    // The first frame is centred on sample 0: its left half is silence before the song.
    _buffer.assign(static_cast<std::size_t>(_windowSize / 2), 0.0f);
    _bufferStart = -_windowSize / 2;
}

void OnsetEnvelope::Push(std::span<const float> mono) {
    for (float s : mono) {
        _peakAbs = std::max(_peakAbs, std::fabs(s));
        _decimSum += s;
        if (++_decimCount == _decimation) {
            _buffer.push_back(_decimSum / static_cast<float>(_decimation));
            _decimSum = 0.0f;
            _decimCount = 0;
        }
    }
    _inputSamples += static_cast<std::int64_t>(mono.size());
    ProcessReadyFrames();
}

void OnsetEnvelope::Finish() {
    const std::int64_t decimated = _inputSamples / _decimation;
    const auto frames = static_cast<std::int64_t>(std::ceil(static_cast<double>(decimated) / _hop));
    _buffer.insert(_buffer.end(), static_cast<std::size_t>(_windowSize), 0.0f);
    ProcessReadyFrames();
    _flux.resize(static_cast<std::size_t>(std::min<std::int64_t>(frames, static_cast<std::int64_t>(_flux.size()))));
    _level.resize(_flux.size());
}

double OnsetEnvelope::Duration() const { return static_cast<double>(_inputSamples) / (_rate * _decimation); }

void OnsetEnvelope::ProcessReadyFrames() {
    const std::int64_t half = _windowSize / 2;
    for (;;) {
        const auto centre = static_cast<std::int64_t>(std::llround(static_cast<double>(_nextFrame) * _hop));
        const std::int64_t first = centre - half;
        if (first + _windowSize > _bufferStart + static_cast<std::int64_t>(_buffer.size())) break;
        ComputeFrame(_buffer.data() + (first - _bufferStart));
        ++_nextFrame;
    }
    // Drop what no later frame needs, in large steps so that erasing stays cheap.
    const auto centre = static_cast<std::int64_t>(std::llround(static_cast<double>(_nextFrame) * _hop));
    const std::int64_t unused = centre - half - _bufferStart;
    if (unused > 4 * _windowSize) {
        _buffer.erase(_buffer.begin(), _buffer.begin() + unused);
        _bufferStart += unused;
    }
}

void OnsetEnvelope::ComputeFrame(const float* window) {
    double energy = 0.0;
    for (int i = 0; i < _windowSize; ++i) {
        const float v = window[i] * _hann[static_cast<std::size_t>(i)];
        _frame[static_cast<std::size_t>(i)] = v;
        energy += static_cast<double>(v) * v;
    }
    _level.push_back(static_cast<float>(std::sqrt(energy / (0.375 * _windowSize))));
    _fft.Forward(_frame.data(), _spectrum.data());

    std::fill(_bands.begin(), _bands.end(), 0.0f);
    for (std::size_t k = 0; k < _spectrum.size(); ++k) {
        const int band = _bandOfBin[k];
        if (band < 0) continue;
        const Complex c = _spectrum[k];
        _bands[static_cast<std::size_t>(band)] += std::sqrt(c.re * c.re + c.im * c.im);
    }
    const float scale = kCompression * 4.0f / static_cast<float>(_windowSize);
    for (int b = 0; b < _bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        _bands[i] = std::log1p(scale * _bands[i] / _binsPerBand[i]);
    }

    // Rise over the frame kLag hops back, against the louder of each band's neighbours there,
    // so that a vibrato sliding across a band edge does not count as an onset.
    std::vector<float>& old = _history[static_cast<std::size_t>(_framesDone % kLag)];
    float flux = 0.0f;
    for (int b = 0; b < _bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        float ref = old[i];
        if (b > 0) ref = std::max(ref, old[i - 1]);
        if (b + 1 < _bandCount) ref = std::max(ref, old[i + 1]);
        flux += std::max(0.0f, _bands[i] - ref);
    }
    _flux.push_back(flux);
    old = _bands;
    ++_framesDone;
}

}  // namespace engine::analysis
