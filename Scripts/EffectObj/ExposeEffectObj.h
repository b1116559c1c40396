#pragma once
// The same as EffectObj, for the effect templates that carry this name: AnimMethod hides the
// object when its animation calls it at its end.
#include <string_view>

#include "ProjectBase/EngineApi.h"

namespace game {

class ExposeEffectObj : public Component {
public:
    static constexpr std::string_view kTypeName = "ExposeEffectObj";
    const char* TypeName() const override { return kTypeName.data(); }
    static constexpr auto Fields() { return std::tuple{}; }

    void AnimMethod() { gameObject()->SetActive(false); }
};

}  // namespace game
