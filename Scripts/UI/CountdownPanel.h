#pragma once
// 3-2-1 before play goes on after the pause panel closes: while it counts, game time and sound
// stay paused, as under the pause panel; then both run again and the panel closes itself.
#include <string_view>

#include "ProjectBase/UI/BasePanel.h"

namespace game {

class CountdownPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "CountdownPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    float seconds = 3;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether a countdown follows a pause under the current settings (on in Precise mode unless
    // set otherwise).
    static bool Wanted();
    static constexpr auto Fields() { return BasePanel::Fields(); }

private:
    double _end = 0;
    bool _done = false;
};

}  // namespace game
