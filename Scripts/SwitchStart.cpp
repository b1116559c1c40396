/*
 * Registers OnClick on the object's Button at start, and does nothing when there is no such
 * component.
 */
#include "SwitchStart.h"

#include "Engine/ui/Button.h"

namespace game {

void SwitchStart::Start() {
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(Callback<>::Bind(this, &SwitchStart::OnClick));
}

void SwitchStart::OnClick() {
    SceneManager::LoadScene("Tamsine");
}

}  // namespace game
