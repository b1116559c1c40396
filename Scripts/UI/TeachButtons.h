#pragma once
// Binds a button to the title screen's tutorial overlay: a click shows it (show = true) or
// hides it (show = false) through the title button's SwitchScence.
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"
#include "SwitchScence.h"

namespace game {

class TeachButtons : public Component {
public:
    static constexpr std::string_view kTypeName = "TeachButtons";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<SwitchScence> target;
    bool show = true;

    void Start() override;

    static constexpr auto Fields() {
        return std::tuple{Field("target", &TeachButtons::target), Field("show", &TeachButtons::show)};
    }

private:
    void OnClick();
};

}  // namespace game
