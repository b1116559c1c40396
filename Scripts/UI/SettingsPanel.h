#pragma once
// The settings screen: one row per setting, its value in the middle, "−" and "+" (or a tap on
// the value) to change it; a key binding row waits for the next key and refuses one that
// another action holds. Every change is saved and applied at once.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Text.h"
#include "Library/GameSettings.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class SettingsPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "SettingsPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<RectTransform> rows;  // where the rows are made
    float rowHeight = 130;

    enum class Item {
        Music,
        Effects,
        Offset,
        Judge,
        Difficulty,
        Language,
        Motion,
        FullScreen,
        Hit,
        Dash,
        Pause
    };

    void Start() override;
    void Update() override;
    // Changes one setting by one step (−1 or +1); key rows start waiting for a key.
    void Step(Item item, int direction);
    // The key row waiting for a key, if any.
    bool capturing() const { return _capturing; }
    // True while the offset calibration ("CalibrateOffsetBtn") is open over this screen.
    bool calibrating() const;

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(), std::tuple{Field("rows", &SettingsPanel::rows),
                                                              Field("rowHeight", &SettingsPanel::rowHeight)});
    }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    struct Row {
        Item item;
        Handle<Text> label, value;
    };
    void MakeRows();
    void Show();
    std::string ValueOf(Item item) const;
    void ApplyTimingToSession();

    std::vector<Row> _rows;
    bool _capturing = false;
    GameAction _captureFor = GameAction::Hit;
    std::string _message;
    int32_t _shownOffsetMs = 0;
};

}  // namespace game
