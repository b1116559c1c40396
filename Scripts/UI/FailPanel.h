#pragma once
// The fail panel: shown at the fail limit, keeps its return button spinning, and leaves to the
// first scene of the build from "ReturnBtn".
#include <string>
#include <string_view>

#include "Engine/tween/Tween.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class FailPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "FailPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<GameObject> returnBtn;  // the object that spins

    void Start() override;
    // (Re)starts the endless spin of returnBtn, from its current angle.
    void StartRotation();

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(), std::tuple{Field("returnBtn", &FailPanel::returnBtn)});
    }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    Tween rotationTween;
    float rotationDuration = 6;  // seconds per full turn
};

}  // namespace game
