#pragma once
// The miss marker: rises half a unit while it fades out, then destroys itself.
#include <string_view>

#include "ProjectBase/EngineApi.h"

namespace game {

class MissEffect : public Component {
public:
    static constexpr std::string_view kTypeName = "MissEffect";
    const char* TypeName() const override { return kTypeName.data(); }
    static constexpr auto Fields() { return std::tuple{}; }

    void Start() override;
};

}  // namespace game
