#pragma once
// Owns one kissfft real-transform plan; the plan is C memory, freed with the library's own free.
#include <memory>
#include <vector>

struct kiss_fftr_state;

namespace engine::analysis {

struct Complex {
    float re = 0.0f;
    float im = 0.0f;
};

class FftReal {
public:
    // size must be even; inverse plans turn size/2+1 bins back into size samples (unscaled).
    FftReal(int size, bool inverse);
    int Size() const { return _size; }
    void Forward(const float* samples, Complex* bins) const;
    void Inverse(const Complex* bins, float* samples) const;

private:
    struct Deleter {
        void operator()(kiss_fftr_state* plan) const;
    };
    int _size;
    std::unique_ptr<kiss_fftr_state, Deleter> _plan;
};

}  // namespace engine::analysis
