#pragma once
// Shown in place of the level when the song's analysis is refused: says why, and leaves to the
// first scene of the build from "ReturnBtn" (the way the fail panel does).
#include <string>
#include <string_view>

#include "Engine/ui/Text.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class RefusedPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "RefusedPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<Text> reasonText;

    void SetReason(const std::string& reason);

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(),
                              std::tuple{Field("reasonText", &RefusedPanel::reasonText)});
    }

protected:
    void OnBtnClick(const std::string& btnName) override;
};

}  // namespace game
