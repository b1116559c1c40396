#include "Engine/analysis/OnsetStrength.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::analysis {

namespace {

// +-4 s: long enough to span a couple of bars, short enough to follow a song's dynamics.
constexpr std::ptrdiff_t kNormalizeHalfWidth = 400;
// Keeps near-silent passages near zero instead of blowing their noise up to full strength.
constexpr double kQuietFloor = 1e-3;
// Songs have a high-band spread of 15-40 % of the whole flux's; below 10 % the band is near empty.
constexpr double kLeastHighShare = 0.1;

double Spread(const std::vector<float>& x) {
    if (x.empty()) return 0.0;
    double sum = 0.0;
    double sum2 = 0.0;
    for (float v : x) {
        sum += v;
        sum2 += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(x.size());
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

}  // namespace

std::vector<float> OnsetStrength(const std::vector<float>& flux, const std::vector<float>& highFlux) {
    const std::size_t n = std::min(flux.size(), highFlux.size());
    std::vector<double> x(n, 0.0);
    const double fullSpread = Spread(flux);
    const double highSpread = Spread(highFlux);
    // A high band that holds next to nothing (a pad, a solo bass) is not blown up to equal weight:
    // what little it has there is mostly the splatter of notes ending.
    const double highScale = std::max(highSpread, kLeastHighShare * fullSpread);
    for (std::size_t i = 0; i < n; ++i) {
        if (fullSpread > 0.0) x[i] += flux[i] / fullSpread;
        if (highScale > 0.0) x[i] += highFlux[i] / highScale;
    }

    std::vector<double> sum(n + 1, 0.0);
    std::vector<double> sum2(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        sum[i + 1] = sum[i] + x[i];
        sum2[i + 1] = sum2[i] + x[i] * x[i];
    }
    const double meanSquare = n > 0 ? sum2[n] / static_cast<double>(n) : 0.0;
    const double floor = kQuietFloor * meanSquare + 1e-12;

    std::vector<float> out(n, 0.0f);
    const auto count = static_cast<std::ptrdiff_t>(n);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const std::ptrdiff_t a = std::max<std::ptrdiff_t>(0, i - kNormalizeHalfWidth);
        const std::ptrdiff_t b = std::min(count, i + kNormalizeHalfWidth + 1);
        const double m = static_cast<double>(b - a);
        const double mean = (sum[static_cast<std::size_t>(b)] - sum[static_cast<std::size_t>(a)]) / m;
        const double var =
            (sum2[static_cast<std::size_t>(b)] - sum2[static_cast<std::size_t>(a)]) / m - mean * mean;
        out[static_cast<std::size_t>(i)] = static_cast<float>((x[static_cast<std::size_t>(i)] - mean) /
                                                              std::sqrt(std::max(var, 0.0) + floor));
    }
    return out;
}

}  // namespace engine::analysis
