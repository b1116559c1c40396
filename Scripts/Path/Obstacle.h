#pragma once
// An obstacle on the path: twitches for as long as it exists, collapses when hit, and leaves an
// effect behind when it is destroyed.
#include <cstdint>
#include <string_view>

#include "Game/Spawn.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class Obstacle : public Component {
public:
    static constexpr std::string_view kTypeName = "Obstacle";
    const char* TypeName() const override { return kTypeName.data(); }

    float shakeDuration = 0.1f;  // one shake cycle
    float shakeAngle = 10;       // degrees about z
    int32_t shakeVibrato = 2;    // kept beside the other settings; the shake always uses 10
    TemplateRef effectObj;       // spawned where the obstacle is destroyed; may stay empty

    void Start() override;
    void OnDestroy() override;
    // Swells, collapses and fades over 0.18 s, then destroys the obstacle.
    void ObstacleBeHitTween();

    static constexpr auto Fields() {
        return std::tuple{
            Field("shakeDuration", &Obstacle::shakeDuration), Field("shakeAngle", &Obstacle::shakeAngle),
            Field("shakeVibrato", &Obstacle::shakeVibrato), Field("effectObj", &Obstacle::effectObj)};
    }
};

}  // namespace game
