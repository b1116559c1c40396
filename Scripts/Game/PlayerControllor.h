#pragma once
// The player's visual and audible reactions: hurt flash, turn attack, dash stretch, their sounds,
// and the effect objects spawned beside the character. It never moves the character.
#include <memory>
#include <string_view>

#include "Engine/audio/AudioSource.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/Tween.h"
#include "Game/Spawn.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class PlayerControllor : public Component {
public:
    static constexpr std::string_view kTypeName = "PlayerControllor";
    const char* TypeName() const override { return kTypeName.data(); }

    std::shared_ptr<AudioClip> hitClip;   // sound of the turn attack
    std::shared_ptr<AudioClip> rushClip;  // sound of the dash
    Handle<AudioSource> playerAudioSource;

    void Start() override;

    // Flashes the sprite's alpha, then spawns a miss marker; nothing without a sprite renderer.
    void PlayHurtFlash();
    // A miss marker one unit above the character.
    void CreateMissEffect();
    // Flips the character's width through zero and back, with the hit sound.
    void PlayTurnAttack();
    void PlayDashStretch(float t) { PlayDashStretch(t, 1.6f, 0.5f); }
    // Stretches wide and flat, then back, over `t` seconds, with the rush sound and a burst.
    void PlayDashStretch(float t, float xStretch, float yShrink);
    // Stops every animation of the character and restores the rest state.
    void StopAllAnimations();

    // The rest state, as the character had it when the component started.
    Vector3 restScale() const { return originalScale; }
    Color restColor() const { return originalColor; }

    static constexpr auto Fields() {
        return std::tuple{Field("hitClip", &PlayerControllor::hitClip),
                          Field("rushClip", &PlayerControllor::rushClip),
                          Field("playerAudioSource", &PlayerControllor::playerAudioSource)};
    }

private:
    void ResetTweenC();
    void ShowEffect();
    void PlayHitSource();
    void PlayRushSource();

    float hurtTime = 0.4f;  // the whole hurt flash; fixed, not set by scenes
    Handle<SpriteRenderer> spriteRenderer;
    Vector3 originalScale = Vector3::One();
    Color originalColor = Color::Clear();
    TemplateRef effectObj;         // "Prefabs/EffectObj", the dash's burst
    TemplateRef missEffectPrefab;  // "Prefabs/MissEffect", the miss marker
};

}  // namespace game
