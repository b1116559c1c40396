#pragma once
// The title screen's way to the offset calibration: a click on its button opens the panel.
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"

namespace game {

class CalibrationButton : public Component {
public:
    static constexpr std::string_view kTypeName = "CalibrationButton";
    const char* TypeName() const override { return kTypeName.data(); }

    void Start() override;

    static constexpr auto Fields() { return std::tuple{}; }

private:
    void OnClick();
};

}  // namespace game
