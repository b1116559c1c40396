#include "Engine/analysis/BeatTracker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::analysis {

namespace {

// Cost of a beat interval that differs from the period, per squared log ratio: an interval 10 %
// off costs about one typical onset peak.
constexpr double kTightness = 100.0;

}  // namespace

std::vector<double> TrackBeats(const std::vector<float>& strength, const std::vector<double>& periodFrames) {
    const auto n = static_cast<std::ptrdiff_t>(std::min(strength.size(), periodFrames.size()));
    std::vector<double> beats;
    if (n == 0) return beats;

    double longest = 0.0;
    for (std::ptrdiff_t t = 0; t < n; ++t)
        longest = std::max(longest, periodFrames[static_cast<std::size_t>(t)]);
    // log of every interval the search can meet, so the inner loop does no log.
    std::vector<double> logOf(static_cast<std::size_t>(2.0 * longest) + 2, 0.0);
    for (std::size_t d = 1; d < logOf.size(); ++d)
        logOf[d] = std::log(static_cast<double>(d));

    std::vector<double> total(static_cast<std::size_t>(n));
    std::vector<std::ptrdiff_t> previous(static_cast<std::size_t>(n), -1);
    for (std::ptrdiff_t t = 0; t < n; ++t) {
        const double p = periodFrames[static_cast<std::size_t>(t)];
        const double logP = std::log(p);
        const std::ptrdiff_t lo =
            std::max<std::ptrdiff_t>(0, t - static_cast<std::ptrdiff_t>(std::lround(2.0 * p)));
        const std::ptrdiff_t hi = t - static_cast<std::ptrdiff_t>(std::lround(p / 2.0));
        double best = 0.0;
        std::ptrdiff_t arg = -1;
        for (std::ptrdiff_t tau = lo; tau < hi; ++tau) {
            const double r = logOf[static_cast<std::size_t>(t - tau)] - logP;
            const double v = total[static_cast<std::size_t>(tau)] - kTightness * r * r;
            if (arg < 0 || v > best) {
                best = v;
                arg = tau;
            }
        }
        total[static_cast<std::size_t>(t)] = strength[static_cast<std::size_t>(t)] + (arg >= 0 ? best : 0.0);
        previous[static_cast<std::size_t>(t)] = arg;
    }

    // The chain ends at the best frame within the last period.
    const double lastPeriod = periodFrames[static_cast<std::size_t>(n - 1)];
    const std::ptrdiff_t from =
        std::max<std::ptrdiff_t>(0, n - static_cast<std::ptrdiff_t>(std::lround(lastPeriod)));
    std::ptrdiff_t t = from;
    for (std::ptrdiff_t i = from; i < n; ++i) {
        if (total[static_cast<std::size_t>(i)] > total[static_cast<std::size_t>(t)]) t = i;
    }
    std::vector<std::ptrdiff_t> chain;
    for (; t >= 0; t = previous[static_cast<std::size_t>(t)])
        chain.push_back(t);
    std::reverse(chain.begin(), chain.end());

    // Sub-frame position: the vertex of a parabola through a local peak and its neighbours.
    beats.reserve(chain.size());
    for (std::ptrdiff_t b : chain) {
        double pos = static_cast<double>(b);
        if (b > 0 && b + 1 < n) {
            const double l = strength[static_cast<std::size_t>(b - 1)];
            const double c = strength[static_cast<std::size_t>(b)];
            const double r = strength[static_cast<std::size_t>(b + 1)];
            const double curve = l - 2.0 * c + r;
            if (c >= l && c >= r && curve < 0.0) pos += std::clamp(0.5 * (l - r) / curve, -0.5, 0.5);
        }
        beats.push_back(pos);
    }
    return beats;
}

}  // namespace engine::analysis
