#pragma once
// Swells its object from fromScale to toScale and back, each half taking `duration` seconds on
// the scaled clock with a sine ease-out. A new play starts over from the rest scale.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "Game/DTAnim.h"

namespace game {

class ScaleDTAnim : public DTAnim {
public:
    static constexpr std::string_view kTypeName = "ScaleDTAnim";
    const char* TypeName() const override { return kTypeName.data(); }

    Vector3 fromScale{0.5f, 0.5f, 0.5f};  // rest scale, start and end of each play
    Vector3 toScale{1.5f, 1.5f, 1.5f};    // peak scale
    float duration = 0.3f;                // seconds of each half
    int32_t loops = 0;                    // kept with the settings; a play is always one swell

    void Awake() override;
    void Play() override;
    // Holds the scale where it is.
    void Stop() override;

    static constexpr auto Fields() {
        return std::tuple{Field("fromScale", &ScaleDTAnim::fromScale),
                          Field("toScale", &ScaleDTAnim::toScale), Field("duration", &ScaleDTAnim::duration),
                          Field("loops", &ScaleDTAnim::loops)};
    }

private:
    Routine ScaleRoutine();
    // The sine ease-out share of one half after `elapsed` seconds of it.
    float Progress(float elapsed) const;
};

}  // namespace game
