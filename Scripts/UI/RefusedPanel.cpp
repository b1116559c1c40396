/*
 * Puts the given reason into its text if there is one, and hides itself before loading scene 0.
 */
#include "UI/RefusedPanel.h"

#include "ProjectBase/UI/UIManager.h"

namespace game {

void RefusedPanel::SetReason(const std::string& reason) {
    if (reasonText) reasonText->text = reason;
}

void RefusedPanel::OnBtnClick(const std::string& btnName) {
    if (btnName != "ReturnBtn") return;
    UIManager::Instance().HidePanel("RefusedPanel");
    SceneManager::LoadScene(0);
}

}  // namespace game
