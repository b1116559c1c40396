/*
 * Keeps one sample per frame, in milliseconds, and turns the samples into a single report line.
 * Play frames are stored in both lists, so the overall figures include them.
 */
#include "App/web/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace webapp {

void FrameStats::Add(double ms, bool playing) {
    _all.push_back(static_cast<float>(ms));
    if (playing) _play.push_back(static_cast<float>(ms));
}

// Nearest rank: 50 samples at 0.95 give ceil(47.5) - 1 = index 47, the third largest. The clamp
// keeps a share of 0 from giving index -1. The samples are taken by value because nth_element
// reorders them.
double Percentile(std::vector<float> samples, double share) {
    if (samples.empty()) return 0;
    const auto k =
        static_cast<size_t>(std::clamp(std::ceil(share * static_cast<double>(samples.size())) - 1.0, 0.0,
                                       static_cast<double>(samples.size() - 1)));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k), samples.end());
    return samples[k];
}

namespace {
double Mean(const std::vector<float>& v) {
    // The 0.0 start makes the sum a double; an integer 0 would cut off fractions at each step.
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
}  // namespace

std::string FrameStats::Line(long long audioRestarts) const {
    char buf[320];
    const double maxAll = _all.empty() ? 0.0 : *std::max_element(_all.begin(), _all.end());
    std::snprintf(buf, sizeof buf,
                  "web: frames=%zu cpu_ms_mean=%.2f cpu_ms_p95=%.2f cpu_ms_max=%.1f play_frames=%zu "
                  "play_cpu_ms_mean=%.2f play_cpu_ms_p95=%.2f audio_restarts=%lld",
                  _all.size(), Mean(_all), Percentile(_all, 0.95), maxAll, _play.size(), Mean(_play),
                  Percentile(_play, 0.95), audioRestarts);
    return buf;
}

}  // namespace webapp
