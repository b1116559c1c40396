/*
 * Wires the button on its own object to OnClick, which shows or hides the target's tutorial, as
 * show says.
 */
#include "UI/TeachButtons.h"

#include "Engine/ui/Button.h"

namespace game {

void TeachButtons::Start() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(Callback<>::Bind(this, &TeachButtons::OnClick));
}

void TeachButtons::OnClick() {
    if (!target) return;
    if (show)
        target->ShowTeachUI();
    else
        target->HideTeachUI();
}

}  // namespace game
