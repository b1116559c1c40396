#include "UI/StopPanel.h"

#include "Engine/audio/AudioListener.h"
#include "ProjectBase/UI/UIManager.h"

namespace game {

void StopPanel::PauseGame() {
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
}

void StopPanel::ResumeGame() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
}

// Creation enables the panel, so the pause starts the moment the panel is shown.
void StopPanel::OnEnable() {
    PauseGame();
}

// Destroying the panel runs both hooks; the second restore changes nothing.
void StopPanel::OnDisable() {
    ResumeGame();
}
void StopPanel::OnDestroy() {
    ResumeGame();
}

void StopPanel::OnBtnClick(const std::string& btnName) {
    if (btnName == "ReturnMainBtn") {
        // The panel goes at the end of this frame, before the first scene is loaded, so the
        // clock and the sound are back on when that scene starts.
        UIManager::Instance().HidePanel("StopPanel");
        SceneManager::LoadScene(0);
    } else if (btnName == "ReturnGameBtn") {
        UIManager::Instance().HidePanel("StopPanel");
    }
}

}  // namespace game
