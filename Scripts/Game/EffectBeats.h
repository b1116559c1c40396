#pragma once
// The level: for chosen beat numbers, how the path bends at that beat's point, where obstacles
// stand and which segments are gaps. Read once per beat while the path is built.
#include <cstdint>
#include <map>

namespace game {

class EffectBeats {
public:
    enum class BannerType : int32_t {
        BannerStatic = 0,  // an obstacle on the point; the path turns after it
        BannerMove = 1,    // an obstacle taken over from the scene; no turn
        Disconnect = 2,    // the point is set further out behind a gap; the path turns after it
    };

    struct EffectBeatInfo {
        EffectBeatInfo(BannerType typeB, float angle_, float radius_)
            : bannerType(typeB), angle(angle_), radius(radius_) {}
        BannerType bannerType;
        float angle;   // absolute heading after the point, degrees from +X towards +Y
        float radius;  // following steps as a multiple of the base step
    };

    // Keyed by beat number counted from 1 (key k is path point k - 1). Filled on first use.
    static const std::map<int32_t, EffectBeatInfo>& EftBeats();

    EffectBeats() = delete;
};

}  // namespace game
