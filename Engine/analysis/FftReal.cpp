#include "Engine/analysis/FftReal.h"

#include <kiss_fftr.h>

#include <cstdlib>

namespace engine::analysis {

// Our Complex and kissfft's cpx are both two floats; the static checks keep the casts honest.
static_assert(sizeof(Complex) == sizeof(kiss_fft_cpx));
static_assert(alignof(Complex) == alignof(kiss_fft_cpx));

void FftReal::Deleter::operator()(kiss_fftr_state* plan) const {
    kiss_fftr_free(plan);
}

FftReal::FftReal(int size, bool inverse)
    : _size(size), _plan(kiss_fftr_alloc(size, inverse ? 1 : 0, nullptr, nullptr)) {
    if (!_plan) std::abort();  // only a non-even size or no memory fails here: a programming error
}

void FftReal::Forward(const float* samples, Complex* bins) const {
    kiss_fftr(_plan.get(), samples, reinterpret_cast<kiss_fft_cpx*>(bins));
}

void FftReal::Inverse(const Complex* bins, float* samples) const {
    kiss_fftri(_plan.get(), reinterpret_cast<const kiss_fft_cpx*>(bins), samples);
}

}  // namespace engine::analysis
