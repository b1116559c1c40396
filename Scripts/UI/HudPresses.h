#pragma once
// The HUD's hit and dash buttons act on the press, not the release: each frame, every pointer
// or finger that went down over one of them (the top-most UI there, so a panel over the HUD
// takes the tap) presses it once, with the moment of its event. A held press does not repeat.
#include <string>
#include <string_view>
#include <vector>

#include "ProjectBase/EngineApi.h"

namespace game {

class GameC;

class HudPresses : public Component {
public:
    static constexpr std::string_view kTypeName = "HudPresses";
    const char* TypeName() const override { return kTypeName.data(); }

    std::vector<std::string> buttons{"HitBtn", "SkipBtn"};

    void Update() override;

    // The name of the button of `buttons` that a tap at `screenPos` lands on, or empty.
    std::string ButtonAt(Vector2 screenPos) const;
};

}  // namespace game
