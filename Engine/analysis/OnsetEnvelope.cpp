#include "Engine/analysis/OnsetEnvelope.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::analysis {

namespace {

// 44.1 and 48 kHz are halved: 11-12 kHz of bandwidth keeps cymbal and snare attacks at half the cost.
constexpr double kTargetRate = 22050.0;
// ~23 ms windows (512 samples at 22.05 kHz): sharp onsets, and half the transform cost of 46 ms ones
// at the same beat accuracy.
constexpr double kWindowSeconds = 512.0 / 22050.0;
// Bands: six per octave from 30 Hz up; low bins are merged so that every band holds at least one bin.
constexpr double kLowestHz = 30.0;
constexpr double kBandsPerOctave = 6.0;
// Log compression knee, relative to the loudest frame so far (about 44 dB below it), so that a song
// mastered 20 dB quieter gives the same envelope. Both frames of a comparison use the same knee.
constexpr float kCompression = 150.0f;
// Up to the first sound the knee stays at the level of a -80 dB frame.
constexpr float kQuietestReference = 1e-4f;
// Compare with the frame two hops back: successive windows overlap too much for a crisp rise.
constexpr int kLag = 2;
// Three sixth-octave bands make one half-octave group of the coarse spectra.
constexpr int kBandsPerGroup = 3;

// Natural log to about 1e-4, several times cheaper than log1pf; the flux only needs differences.
float FastLog(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const auto exponent = static_cast<float>(static_cast<int>((bits >> 23) & 0xffu) - 127);
    const float m = std::bit_cast<float>((bits & 0x007fffffu) | 0x3f800000u);  // mantissa in [1, 2)
    const float log2m =
        -1.7417939f + (2.8212026f + (-1.4699568f + (0.44717955f - 0.056570851f * m) * m) * m) * m;
    return (exponent + log2m) * 0.69314718f;
}

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The window keeps its duration at every sample rate (the envelope's delay depends on it): a power of
// two within 10 % of it is taken as it is, otherwise the exact length is zero-padded for the transform.
int WindowLength(double rate) {
    const double exact = rate * kWindowSeconds;
    const int power = NextPowerOfTwo(static_cast<int>(exact));
    for (int p : {power / 2, power}) {
        if (std::fabs(p / exact - 1.0) <= 0.1) return p;
    }
    return 2 * static_cast<int>(std::lround(exact / 2.0));
}

}  // namespace

OnsetEnvelope::OnsetEnvelope(int sampleRate)
    : _decimation(std::max(1, static_cast<int>(std::lround(sampleRate / kTargetRate)))),
      _rate(static_cast<double>(sampleRate) / _decimation),
      _windowSize(WindowLength(_rate)),
      _hop(_rate / kFrameRate),
      _fft(NextPowerOfTwo(_windowSize), false) {
    _hann.resize(static_cast<std::size_t>(_windowSize));
    for (int i = 0; i < _windowSize; ++i) {
        _hann[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / _windowSize));
    }
    const int bins = _fft.Size() / 2 + 1;
    std::vector<double> bandLowHz;
    int lastRaw = -1;
    for (int k = 1; k < bins; ++k) {
        const double hz = k * _rate / _fft.Size();
        if (hz < kLowestHz) continue;
        const int raw = static_cast<int>(std::floor(std::log2(hz / kLowestHz) * kBandsPerOctave));
        if (raw != lastRaw) {
            lastRaw = raw;
            _bandFirstBin.push_back(k);
            bandLowHz.push_back(hz);
        }
    }
    _bandCount = static_cast<int>(_bandFirstBin.size());
    _bandFirstBin.push_back(bins);
    for (int b = 0; b < _bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        _binsPerBand.push_back(static_cast<float>(_bandFirstBin[i + 1] - _bandFirstBin[i]));
    }
    // A band's rise counts with the square root of its width: between equal weight per octave (which
    // lets bass notes decide) and equal weight per hertz (which lets hi-hats decide).
    _bandWeight.resize(_binsPerBand.size());
    for (std::size_t b = 0; b < _binsPerBand.size(); ++b)
        _bandWeight[b] = std::sqrt(_binsPerBand[b]);
    _firstHighBand = _bandCount;
    for (int b = 0; b < _bandCount; ++b) {
        if (bandLowHz[static_cast<std::size_t>(b)] >= kHighHz) {
            _firstHighBand = b;
            break;
        }
    }
    _firstAboveBassBand = _bandCount;
    for (int b = 0; b < _bandCount; ++b) {
        if (bandLowHz[static_cast<std::size_t>(b)] >= kBassHz) {
            _firstAboveBassBand = b;
            break;
        }
    }
    _groupCount = (_bandCount + kBandsPerGroup - 1) / kBandsPerGroup;
    _spectrumSum.assign(static_cast<std::size_t>(_groupCount), 0.0f);
    _frame.assign(static_cast<std::size_t>(_fft.Size()), 0.0f);  // zeros past the window stay
    _spectrum.resize(static_cast<std::size_t>(bins));
    _magnitude.resize(static_cast<std::size_t>(bins));
    _bands.resize(static_cast<std::size_t>(_bandCount));
    _history.assign(kLag, std::vector<float>(static_cast<std::size_t>(_bandCount), 0.0f));
    // The first frame is centred on sample 0: its left half is silence before the song.
    _buffer.assign(static_cast<std::size_t>(_windowSize / 2), 0.0f);
    _bufferStart = -_windowSize / 2;
}

void OnsetEnvelope::Push(std::span<const float> mono) {
    const std::size_t n = mono.size();
    const float* x = mono.data();
    const float scale = 1.0f / static_cast<float>(_decimation);
    std::size_t i = 0;
    // A group of samples left open by the previous block is closed first.
    while (_decimCount > 0 && i < n) {
        _decimSum += x[i++];
        if (++_decimCount == _decimation) {
            _buffer.push_back(_decimSum * scale);
            _decimSum = 0.0f;
            _decimCount = 0;
        }
    }
    const auto d = static_cast<std::size_t>(_decimation);
    const std::size_t groups = (n - i) / d;
    const std::size_t old = _buffer.size();
    _buffer.resize(old + groups);
    float* out = _buffer.data() + old;
    if (d == 1) {
        std::copy(x + i, x + i + groups, out);
    } else if (d == 2) {
        for (std::size_t g = 0; g < groups; ++g)
            out[g] = 0.5f * (x[i + 2 * g] + x[i + 2 * g + 1]);
    } else {
        for (std::size_t g = 0; g < groups; ++g) {
            float sum = 0.0f;
            for (std::size_t k = 0; k < d; ++k)
                sum += x[i + g * d + k];
            out[g] = sum * scale;
        }
    }
    for (i += groups * d; i < n; ++i) {
        _decimSum += x[i];
        ++_decimCount;
    }
    _inputSamples += static_cast<std::int64_t>(n);
    ProcessReadyFrames();
}

void OnsetEnvelope::Finish() {
    const std::int64_t decimated = _inputSamples / _decimation;
    const auto frames = static_cast<std::int64_t>(std::ceil(static_cast<double>(decimated) / _hop));
    _buffer.insert(_buffer.end(), static_cast<std::size_t>(_windowSize), 0.0f);
    ProcessReadyFrames();
    const auto keep =
        static_cast<std::size_t>(std::min<std::int64_t>(frames, static_cast<std::int64_t>(_flux.size())));
    _flux.resize(keep);
    _highFlux.resize(keep);
    _bassFlux.resize(keep);
    _level.resize(keep);
}

double OnsetEnvelope::Duration() const {
    return static_cast<double>(_inputSamples) / (_rate * _decimation);
}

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
    for (int i = 0; i < _windowSize; ++i) {
        _frame[static_cast<std::size_t>(i)] = window[i] * _hann[static_cast<std::size_t>(i)];
    }
    _fft.Forward(_frame.data(), _spectrum.data());

    // Energy from the spectrum (Parseval: sum of x^2 = sum of |X|^2 / size), so the time-domain pass
    // stays a plain multiply.
    float energy = 0.0f;
    for (std::size_t k = 0; k < _spectrum.size(); ++k) {
        const Complex c = _spectrum[k];
        const float power = c.re * c.re + c.im * c.im;
        _magnitude[k] = std::sqrt(power);
        energy += (k == 0 || k + 1 == _spectrum.size()) ? power : 2.0f * power;
    }
    const float level =
        std::sqrt(energy / (0.375f * static_cast<float>(_windowSize) * static_cast<float>(_fft.Size())));
    _level.push_back(level);
    _loudest = std::max(_loudest, level);

    for (int b = 0; b < _bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        float sum = 0.0f;
        for (int k = _bandFirstBin[i]; k < _bandFirstBin[i + 1]; ++k)
            sum += _magnitude[static_cast<std::size_t>(k)];
        _bands[i] = sum / _binsPerBand[i];
    }

    // Before the first frames the history holds silence, so a song that starts at once has an onset at 0.
    std::vector<float>& old = _history[static_cast<std::size_t>(_framesDone % kLag)];
    const float scale =
        kCompression * 4.0f / static_cast<float>(_windowSize) / std::max(_loudest, kQuietestReference);
    float low = 0.0f;
    float high = 0.0f;
    float bass = 0.0f;
    for (int b = 0; b < _bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        const float rise = std::max(0.0f, FastLog(1.0f + scale * _bands[i]) - FastLog(1.0f + scale * old[i]));
        (b < _firstHighBand ? low : high) += rise * _bandWeight[i];
        if (b < _firstAboveBassBand) bass += rise * _bandWeight[i];
    }
    _flux.push_back(low + high);
    _highFlux.push_back(high);
    _bassFlux.push_back(bass);
    for (int b = 0; b < _bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        _spectrumSum[i / kBandsPerGroup] += FastLog(1.0f + scale * _bands[i]);
    }
    if (++_spectrumFrames == kSpectrumFrames) {
        for (float& v : _spectrumSum) {
            _spectra.push_back(v / static_cast<float>(kSpectrumFrames * kBandsPerGroup));
            v = 0.0f;
        }
        _spectrumFrames = 0;
    }
    old.swap(_bands);
    ++_framesDone;
}

}  // namespace engine::analysis
