#pragma once
// A falling flower of the win panel: sinks and turns every frame on the scaled clock, and goes
// once it has fallen below a fixed height.
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"

namespace game {

class FlowerFall : public Component {
public:
    static constexpr std::string_view kTypeName = "FlowerFall";
    const char* TypeName() const override { return kTypeName.data(); }

    float fallSpeed = 1.0f;       // world units per second, downwards
    float rotationSpeed = 30.0f;  // degrees per second about z
    float bottomWorldY = -10.0f;  // world y below which the flower goes; not set from files

    void Update() override;

    static constexpr auto Fields() {
        return std::tuple{Field("fallSpeed", &FlowerFall::fallSpeed),
                          Field("rotationSpeed", &FlowerFall::rotationSpeed)};
    }
};

}  // namespace game
