#pragma once
// The results of the run just ended: score, accuracy, hits and misses, grade counts, max combo,
// the hit-error histogram with its mean and spread and the suggested offset (when the judge
// measured timings), the best score and "new best"; "RetryBtn" (R), "SongsBtn", "HomeBtn".
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Text.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class ResultsPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "ResultsPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<RectTransform> histogram;  // bars are made inside it

    void Start() override;

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(), std::tuple{Field("histogram", &ResultsPanel::histogram)});
    }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    void SetText(const std::string& name, const std::string& text);
    void DrawHistogram();
};

}  // namespace game
