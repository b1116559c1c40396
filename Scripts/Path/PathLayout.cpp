#include "Path/PathLayout.h"

#include <cmath>

namespace game {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

float TurnStep(float radius, float beatsDx) {
    float r = radius < 0.5f ? 0.5f : std::min(radius, 3.0f);
    float s = r * beatsDx;
    // Tested in this order so that a negative base step cannot make an inverted range.
    const float lo = 0.5f * beatsDx, hi = 3.0f * beatsDx;
    if (s < lo) return lo;
    if (s > hi) return hi;
    return s;
}

Vector3 TurnHeading(float angleDegrees) {
    float a = angleDegrees * kRadiansPerDegree;
    return {std::cos(a), std::sin(a), 0};
}

PathLayout BuildPathLayout(Vector3 origin, int32_t beatCount, const PathTuning& tuning,
                           const std::map<int32_t, EffectBeats::EffectBeatInfo>& table,
                           const std::vector<float>& stepScales) {
    using BT = EffectBeats::BannerType;
    PathLayout out;
    if (beatCount > 0) out.points.reserve(static_cast<size_t>(beatCount));
    Vector3 cursor = origin;
    Vector3 heading{1, 0, 0};
    float step = tuning.beatsDx;
    for (int32_t j = 0; j < beatCount; ++j) {
        const Vector3 n = heading.Normalized();
        const float scale = static_cast<size_t>(j) < stepScales.size() ? stepScales[j] : 1.0f;
        Vector3 q = cursor + n * (step * scale);
        auto row = table.find(j + 1);
        if (row != table.end()) {
            const auto& info = row->second;
            const auto index = static_cast<int32_t>(out.points.size());
            // The row's own point still uses the heading and step in force before it.
            if (info.bannerType == BT::Disconnect) {
                q = cursor + n * ((step + step * tuning.gapBeatsRatio) * scale);
                out.disconnectIndices.insert(index - 1);
            }
            out.banners.emplace(index, info.bannerType);
            if (info.bannerType != BT::BannerMove) {
                heading = TurnHeading(info.angle);
                step = TurnStep(info.radius, tuning.beatsDx);
            }
        }
        out.points.push_back(q);
        cursor = q;
    }
    return out;
}

std::vector<float> StepScalesForPoints(const std::vector<BeatData>& points) {
    std::vector<float> scales(points.size(), 1.0f);
    // Runs from one beat point to the next: each step inside takes its share of the run's time.
    size_t from = points.size();  // the last beat point seen; none yet
    double lastBeatLength = 0;
    auto share = [&](size_t a, size_t b, double length) {
        for (size_t k = a + 1; k <= b; ++k) {
            const double dt = static_cast<double>(points[k].time) - points[k - 1].time;
            if (length > 0 && dt > 0) scales[k] = static_cast<float>(std::min(dt / length, 1.0));
        }
    };
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i].is_beat) continue;
        if (from < points.size()) {
            lastBeatLength = static_cast<double>(points[i].time) - points[from].time;
            share(from, i, lastBeatLength);
        }
        from = i;
    }
    if (from < points.size() && from + 1 < points.size()) share(from, points.size() - 1, lastBeatLength);
    return scales;
}

}  // namespace game
