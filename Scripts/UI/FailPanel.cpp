#include "UI/FailPanel.h"

#include "Engine/tween/TransformTweens.h"
#include "ProjectBase/UI/UIManager.h"

namespace game {

void FailPanel::Start() {
    StartRotation();
}

void FailPanel::StartRotation() {
    // Never two spins on one target: the running one stops where it stands.
    if (rotationTween) rotationTween.Stop();
    if (!returnBtn) return;
    rotationTween =
        Tweens::RotateTo(returnBtn->transform(), Vector3{0, 0, 360}, rotationDuration, RotateMode::FullTurn)
            .Curve(Ease::Linear)
            .LoopForever(LoopMode::Incremental);
}

void FailPanel::OnBtnClick(const std::string& btnName) {
    if (btnName != "ReturnBtn") return;
    UIManager::Instance().HidePanel("FailPanel");
    SceneManager::LoadScene(0);
}

}  // namespace game
