// The real FFT in the browser build: our own radix-2 transform for power-of-two sizes (the
// analysis uses no others), in place of kissfft. The plan type that the header names opaquely
// is defined here.
#include "Engine/analysis/FftReal.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <vector>

struct kiss_fftr_state {
    int size = 0;
    bool inverse = false;
    std::vector<std::complex<double>> twiddles;  // e^{-2 pi i k / size}, k < size / 2
    std::vector<int> reversed;                   // bit-reversed index of each position
    mutable std::vector<std::complex<double>> work;

    void Transform(bool backwards) const {
        const int n = size;
        for (int i = 0; i < n; ++i)
            if (i < reversed[static_cast<size_t>(i)])
                std::swap(work[static_cast<size_t>(i)],
                          work[static_cast<size_t>(reversed[static_cast<size_t>(i)])]);
        for (int len = 2; len <= n; len <<= 1) {
            const int half = len / 2, stride = n / len;
            for (int start = 0; start < n; start += len)
                for (int k = 0; k < half; ++k) {
                    std::complex<double> w = twiddles[static_cast<size_t>(k * stride)];
                    if (backwards) w = std::conj(w);
                    auto& a = work[static_cast<size_t>(start + k)];
                    auto& b = work[static_cast<size_t>(start + k + half)];
                    const std::complex<double> t = b * w;
                    b = a - t;
                    a += t;
                }
        }
    }
};

namespace engine::analysis {

void FftReal::Deleter::operator()(kiss_fftr_state* plan) const {
    delete plan;
}

FftReal::FftReal(int size, bool inverse) : _size(size), _plan(new kiss_fftr_state) {
    // Only a size that is not a power of two fails here: a programming error.
    if (size < 2 || (size & (size - 1)) != 0) std::abort();
    kiss_fftr_state& p = *_plan;
    p.size = size;
    p.inverse = inverse;
    p.twiddles.resize(static_cast<size_t>(size / 2));
    for (int k = 0; k < size / 2; ++k)
        p.twiddles[static_cast<size_t>(k)] = std::polar(1.0, -2.0 * std::numbers::pi * k / size);
    int bits = 0;
    while ((1 << bits) < size)
        ++bits;
    p.reversed.resize(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (1 << b)) r |= 1 << (bits - 1 - b);
        p.reversed[static_cast<size_t>(i)] = r;
    }
    p.work.resize(static_cast<size_t>(size));
}

void FftReal::Forward(const float* samples, Complex* bins) const {
    const kiss_fftr_state& p = *_plan;
    for (int i = 0; i < _size; ++i)
        p.work[static_cast<size_t>(i)] = {samples[i], 0.0};
    p.Transform(false);
    for (int k = 0; k <= _size / 2; ++k) {
        const auto& c = p.work[static_cast<size_t>(k)];
        bins[k] = {static_cast<float>(c.real()), static_cast<float>(c.imag())};
    }
}

void FftReal::Inverse(const Complex* bins, float* samples) const {
    const kiss_fftr_state& p = *_plan;
    const int half = _size / 2;
    // The spectrum of a real signal: the upper half mirrors the lower one, conjugated.
    for (int k = 0; k <= half; ++k)
        p.work[static_cast<size_t>(k)] = {bins[k].re, bins[k].im};
    for (int k = half + 1; k < _size; ++k)
        p.work[static_cast<size_t>(k)] = std::conj(p.work[static_cast<size_t>(_size - k)]);
    p.Transform(true);
    for (int i = 0; i < _size; ++i)
        samples[i] = static_cast<float>(p.work[static_cast<size_t>(i)].real());  // unscaled, as kissfft
}

}  // namespace engine::analysis
