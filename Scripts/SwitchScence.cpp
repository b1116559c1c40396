#include "SwitchScence.h"

#include <cmath>

#include "Engine/tween/AudioTweens.h"
#include "Engine/tween/TransformTweens.h"
#include "Engine/ui/Button.h"
#include "UI/RotatleSelf.h"

namespace game {

void SwitchScence::Start() {
    Time::SetTargetFrameRate(60);
    if (auto* button = GetComponent<Button>())
        button->onClick.AddListener(Callback<>::Bind(this, &SwitchScence::OnClick));
    StartRotation();
}

void SwitchScence::OnDestroy() {
    StopRotation();
}

void SwitchScence::ShowTeachUI() {
    if (teachUI) teachUI->SetActive(true);
}

void SwitchScence::HideTeachUI() {
    if (teachUI) teachUI->SetActive(false);
}

void SwitchScence::StartRotation() {
    rotationTween = RestartEndlessSpin(rotationTween, transform(), rotationDuration);
}

void SwitchScence::StopRotation() {
    if (rotationTween) rotationTween.Stop();
    rotationTween = Tween{};
}

// Further clicks are not blocked: each starts another fade and growth from where things stand.
void SwitchScence::OnClick() {
    if (rectTransform) rectTransform->gameObject()->SetActive(true);
    FadeOutBGM();
    ScaleImageToCoverScreen();
}

void SwitchScence::FadeOutBGM() {
    if (!bgmAudioSource) return;
    // The source plays on at the faded volume until the scene goes.
    Tweens::VolumeTo(bgmAudioSource.Get(), targetVolume, fadeDuration).Curve(Ease::InQuad);
}

void SwitchScence::ScaleImageToCoverScreen() {
    if (!rectTransform) {
        // Nothing to grow: go on to the game at once rather than leave the title stuck.
        LoadGameOnce();
        return;
    }
    const float s = CalculateTargetScale();
    Tweens::ScaleTo(rectTransform.Get(), Vector3{s, s, s}, duration)
        .Curve(Ease::OutCubic)
        .WhenCompleted([self = Handle<SwitchScence>(this)] {
            if (self) self->LoadGameOnce();
        });
}

float SwitchScence::CalculateTargetScale() const {
    const int w = Screen::width();
    const int h = Screen::height();
    const float diagonal = std::sqrt(static_cast<float>(w * w + h * h));
    const float coverWidth = rectTransform ? rectTransform->rect().width : 0.0f;
    // A cover without width cannot be grown to any size; it keeps its own.
    if (!(coverWidth > 0)) return 1.0f;
    return 1.5f * diagonal / coverWidth;
}

// Every growth that completes would ask for the game; only the first one does.
void SwitchScence::LoadGameOnce() {
    if (_gameRequested) return;
    _gameRequested = true;
    SceneManager::LoadScene("Game");
}

}  // namespace game
