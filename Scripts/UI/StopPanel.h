#pragma once
// The pause panel: while it exists the game's clock stands still (time scale 0) and every sound
// is paused. "ReturnGameBtn" closes it; "ReturnMainBtn" closes it and leaves to the first scene
// of the build.
#include <string>
#include <string_view>

#include "ProjectBase/UI/BasePanel.h"

namespace game {

class StopPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "StopPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields() { return BasePanel::Fields(); }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    static void PauseGame();
    // Back to time scale 1 exactly, whatever it was before the pause.
    static void ResumeGame();
};

}  // namespace game
