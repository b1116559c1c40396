/*
 * Walks a cursor from the origin, one point per beat, and lets table rows bend the walk. A row can
 * stretch its own step into a gap, while its new heading and step length apply from the following
 * point on. Both stay in force until another turning row replaces them.
 */
#include "Path/PathLayout.h"

#include <cmath>

namespace game {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

// With a base step of 1.5, radius 10 is cut to 3 and gives 4.5.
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
                           const std::map<int32_t, EffectBeats::EffectBeatInfo>& table) {
    using BT = EffectBeats::BannerType;
    PathLayout out;
    if (beatCount > 0) out.points.reserve(static_cast<size_t>(beatCount));
    Vector3 cursor = origin;
    Vector3 heading{1, 0, 0};
    float step = tuning.beatsDx;
    for (int32_t j = 0; j < beatCount; ++j) {
        const Vector3 n = heading.Normalized();
        Vector3 q = cursor + n * step;
        // Rows are keyed from 1 and points from 0, so point 0 reads row 1.
        auto row = table.find(j + 1);
        if (row != table.end()) {
            const auto& info = row->second;
            const auto index = static_cast<int32_t>(out.points.size());
            // The row's own point still uses the heading and step in force before it.
            if (info.bannerType == BT::Disconnect) {
                q = cursor + n * (step + step * tuning.gapBeatsRatio);
                // The gap is named by the point it leaves: a Disconnect at point 4 marks 3, and
                // one at point 0 marks -1, which PathLine skips.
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

}  // namespace game
