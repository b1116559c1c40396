#pragma once
// Plays an animation clip on its object: each frame (after the routines, on the scaled frame
// step) the clip's tracks set the pose for the new time, then the events passed on the way
// fire in time order, each calling its method by name through the AnimationEventRegistry.
//
// A clip played once stops at its length, holding its last pose; a looping clip wraps, firing
// every event once per round (one at 0 when a round begins, one at the length when it ends).
// Like tweens, a clip started now moves from the next frame on. While the object is inactive
// or the player disabled, playback holds and goes on when it is back.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Reflection.h"
#include "Engine/tween/anim/AnimationClip.h"

namespace engine {

class SpriteRenderer;
class Transform;

class AnimationPlayer : public Component {
public:
    static constexpr std::string_view kTypeName = "AnimationPlayer";
    const char* TypeName() const override { return "AnimationPlayer"; }

    std::shared_ptr<AnimationClip> clip;  // what Play() plays
    bool playOnStart = true;              // plays `clip` before the object's first frame
    bool loop = false;                    // wraps at the clip's length instead of stopping

    // Plays `clip` from its start, setting its pose at time 0 at once.
    void Play();
    void Play(std::shared_ptr<AnimationClip> other);
    // Holds where it is; no further events fire.
    void Stop();
    bool isPlaying() const { return _playing; }
    // Seconds into the clip being played.
    float time() const { return _time; }
    // Moves playback on by dt seconds (the AnimationService calls this each frame).
    void Advance(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto Fields() {
        return std::tuple{Field("clip", &AnimationPlayer::clip),
                          Field("playOnStart", &AnimationPlayer::playOnStart),
                          Field("loop", &AnimationPlayer::loop)};
    }

private:
    friend class AnimationService;
    struct Binding {
        Handle<Transform> transform;
        Handle<SpriteRenderer> sprite;
    };
    void Bind();
    void ApplyPose(float t);
    // False once an event stopped this play or destroyed the player.
    bool FireEvents(const AnimationClip& c, float from, float to, bool includeFrom, uint64_t serial);
    void ReportOnce(const std::string& message);

    std::shared_ptr<AnimationClip> _current;
    std::vector<Binding> _bindings;
    std::vector<std::string> _reported;
    float _time = 0;
    bool _playing = false;
    bool _fromStart = false;  // events at time 0 are still due
    uint64_t _serial = 0;     // counts plays and stops, so an event can tell its play ended
    int64_t _playFrame = -1;
};

}  // namespace engine
