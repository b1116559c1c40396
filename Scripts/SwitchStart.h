#pragma once
// The start screen's button: a click loads the title scene "Tamsine".
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"

namespace game {

class SwitchStart : public Component {
public:
    static constexpr std::string_view kTypeName = "SwitchStart";
    const char* TypeName() const override { return kTypeName.data(); }

    void Start() override;

    static constexpr auto Fields() { return std::tuple{}; }

private:
    void OnClick();
};

}  // namespace game
