/*
 * Connects the object's Button, if it has one, to CalibrationPanel::Open, which returns an already
 * open panel instead of making another.
 */
#include "UI/CalibrationButton.h"

#include "Engine/ui/Button.h"
#include "UI/CalibrationPanel.h"

namespace game {

void CalibrationButton::Start() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(Callback<>::Bind(this, &CalibrationButton::OnClick));
}

void CalibrationButton::OnClick() {
    CalibrationPanel::Open();
}

}  // namespace game
