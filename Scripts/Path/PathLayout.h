#pragma once
// The geometry of the path: one point per beat, laid out from an origin by the level table.
// Pure: it makes no objects, so the generator and the tests share it.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Game/EffectBeats.h"
#include "ProjectBase/EngineApi.h"

namespace game {

struct PathTuning {
    float beatsDx = 1.5f;        // base step
    float gapBeatsRatio = 2.0f;  // a gap step is the current step times (1 + ratio)
};

struct PathLayout {
    std::vector<Vector3> points;
    std::set<int32_t> disconnectIndices;  // d: the segment from point d to d + 1 is a gap
    // Per point, the level row's type (no entry: a plain point).
    std::map<int32_t, EffectBeats::BannerType> banners;
};

// The step after a turn: radius clamped to [0.5, 3], times the base step, kept within
// [0.5, 3] base steps.
float TurnStep(float radius, float beatsDx);
// The heading after a turn: absolute, `angle` degrees from +X towards +Y.
Vector3 TurnHeading(float angleDegrees);

// Lays out `beatCount` points starting one step from `origin`, heading +X.
PathLayout BuildPathLayout(
    Vector3 origin, int32_t beatCount, const PathTuning& tuning,
    const std::map<int32_t, EffectBeats::EffectBeatInfo>& table = EffectBeats::EftBeats());

}  // namespace game
