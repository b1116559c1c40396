#include "Engine/tween/Punch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

PunchShape PunchShape::For(float duration, int vibrato, float elasticity) {
    PunchShape s;
    // A hair of slack so that decimal durations (0.7 s × 10) give the count a person reads.
    float product = static_cast<float>(vibrato) * std::max(0.0f, duration);
    s.keyframes = std::max(2, static_cast<int>(std::floor(std::min(product, 10000.0f) + 1e-4f)));
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return s;
}

float PunchShape::KeyframeEnd(int k) const {
    if (k <= 0) return 0;
    if (k >= keyframes) return 1;
    // (1 + … + k) / (1 + … + n)
    double n = keyframes;
    return static_cast<float>(double(k) * (k + 1) / (n * (n + 1)));
}

float PunchShape::KeyframeValue(int k) const {
    if (k <= 0 || k >= keyframes) return 0;
    float strength = static_cast<float>(keyframes - k) / static_cast<float>(keyframes - 1);
    return k % 2 == 1 ? strength : -strength * elasticity;
}

float PunchShape::Offset(float t) const {
    if (!(t > 0) || t >= 1) return 0;
    // In units of x = t × n(n+1), keyframe k spans [k(k-1), k(k+1)): a span of 2k with whole
    // ends. Solve for k, settle the rounding with a step either way, then take the share of
    // the span reached, all without a division per bound.
    const double n = keyframes;
    const double x = double(t) * n * (n + 1);
    auto spanStart = [](int j) { return double(j) * (j - 1); };
    // Short punches (the usual few keyframes) walk up from the first; long ones solve for k.
    int k = keyframes <= 16
                ? 1
                : std::clamp(static_cast<int>(std::ceil((std::sqrt(1 + 4 * x) - 1) / 2)), 1, keyframes);
    while (k > 1 && x < spanStart(k))
        --k;
    while (k < keyframes && x >= spanStart(k + 1))
        ++k;
    const float u = std::min(1.0f, static_cast<float>((x - spanStart(k)) / (2.0 * k)));
    const float s = (1 - std::cos(kPi * u)) / 2;
    const float a = KeyframeValue(k - 1), b = KeyframeValue(k);
    return a + (b - a) * s;
}

}  // namespace engine
