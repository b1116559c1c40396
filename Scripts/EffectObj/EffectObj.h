#pragma once
// On an effect object that plays an animation of its own: the animation calls AnimMethod by name
// at its end, which hides the object (it stays in the scene, inactive).
#include <string_view>

#include "ProjectBase/EngineApi.h"

namespace game {

class EffectObj : public Component {
public:
    static constexpr std::string_view kTypeName = "EffectObj";
    const char* TypeName() const override { return kTypeName.data(); }
    static constexpr auto Fields() { return std::tuple{}; }

    void AnimMethod() { gameObject()->SetActive(false); }
};

}  // namespace game
