#pragma once
// The title screen's button. It spins from its first frame on; a click fades the title music
// out, shows the cover image and grows it over the whole screen, and when the growth ends the
// game scene "Game" is loaded, once however often the button was clicked. It also shows and
// hides the tutorial overlay for whatever is bound to it.
#include <string_view>
#include <tuple>

#include "Engine/audio/AudioSource.h"
#include "Engine/tween/Tween.h"
#include "Engine/ui/RectTransform.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class SwitchScence : public Component {
public:
    static constexpr std::string_view kTypeName = "SwitchScence";
    const char* TypeName() const override { return kTypeName.data(); }

    float duration = 1.0f;          // seconds the cover takes to grow
    float fadeDuration = 0.8f;      // seconds the music takes to fade
    float targetVolume = 0.0f;      // volume the music fades to
    float rotationDuration = 6.0f;  // seconds per full turn of the button

    void Start() override;
    void OnDestroy() override;

    void ShowTeachUI();
    void HideTeachUI();
    void FadeOutBGM();
    // (Re)starts the button's endless spin from its current angle.
    void StartRotation();
    void StopRotation();

    static constexpr auto Fields() {
        return std::tuple{Field("duration", &SwitchScence::duration),
                          Field("rectTransform", &SwitchScence::rectTransform),
                          Field("bgmAudioSource", &SwitchScence::bgmAudioSource),
                          Field("fadeDuration", &SwitchScence::fadeDuration),
                          Field("targetVolume", &SwitchScence::targetVolume),
                          Field("teachUI", &SwitchScence::teachUI),
                          Field("rotationDuration", &SwitchScence::rotationDuration)};
    }

private:
    void OnClick();
    void ScaleImageToCoverScreen();
    // The scale at which the cover is one and a half screen diagonals wide.
    float CalculateTargetScale() const;
    void LoadGameOnce();

    Handle<RectTransform> rectTransform;  // the cover image
    Handle<AudioSource> bgmAudioSource;   // the title music
    Handle<GameObject> teachUI;           // the tutorial overlay
    Tween rotationTween;
    bool _gameRequested = false;
};

}  // namespace game
