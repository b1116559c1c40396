#pragma once
// Tweens: a property of an object animated over time along an easing curve, advanced each frame
// on the scaled frame clock by the world's TweenService.
//
// A tween is a list of steps; each step is a group of parts that run together, and the next
// step starts when the longest part of the one before ends, in the same frame, with the time
// that frame had left over. A single tween (Tweens::MoveTo, …) is one step with one part; a
// sequence (Tweens::Sequence) is built by adding steps:
//
//     Tween seq = Tweens::Sequence()
//                     .Then(Tweens::ScaleTo(tr, Vector3::Zero(), 0.18f).Curve(Ease::InBack))
//                     .With(Tweens::FadeTo(sprite, 0, 0.18f))   // together with the scale
//                     .Wait(0.5f)                               // a pause
//                     .ThenCall([] { … });                      // a step that only calls
//     seq.WhenCompleted([h = Handle<GameObject>(go)] { if (h) Destroy(h.Get()); });
//
// A Tween value is a small handle: copy it freely. Once the tween has ended (completed,
// stopped, or its target was destroyed) every handle to it is stale, and every call on a stale
// handle does nothing and answers "not alive". Tweens are made playing; each starts moving in
// the first frame after the one it was made in, so a tween made now has advanced by exactly
// the frame time that passes from now on.
#include <cstdint>
#include <functional>

#include "Engine/tween/Ease.h"

namespace engine {

// How a looping tween begins each new round.
enum class LoopMode : unsigned char {
    Restart,      // from the values it started from, every round
    Incremental,  // from where the last round ended, adding the same change again
};

// How a rotation tween turns towards its target angles.
enum class RotateMode : unsigned char {
    Shortest,  // each angle the short way round (350° → 10° turns +20°)
    FullTurn,  // the angles as written, however far (0° → 360° is one complete turn)
};

class Tween {
public:
    Tween() = default;

    // Still running or paused: neither completed nor stopped, nor ended with its target.
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    bool IsPlaying() const;
    // Length of one round in seconds, loops not counted.
    float Duration() const;
    // Rounds finished so far.
    int CompletedLoops() const;
    bool operator==(const Tween&) const = default;

    // ---- settings; each returns this handle so that calls chain ----
    // Easing curve of a single tween: OutQuad unless set; punches run Linear unless set. A
    // sequence has no curve of its own (each part keeps the one it was given), so this does
    // nothing on one.
    Tween& Curve(Ease ease);
    // Plays `count` rounds in all; a negative count loops without end. 0 and 1 play once.
    Tween& Loop(int count, LoopMode mode = LoopMode::Restart);
    Tween& LoopForever(LoopMode mode = LoopMode::Restart) { return Loop(-1, mode); }
    // Advances on the unscaled frame step, so that it runs on while the time scale is 0.
    Tween& IgnoreTimeScale(bool on = true);

    // ---- callbacks: several of each, run in the order they were added ----
    // When the tween starts playing: at its first update, and at the first update after Play
    // resumes it from a pause.
    Tween& WhenPlaying(std::function<void()> fn);
    // When the tween has played all its rounds (or Finish jumped there).
    Tween& WhenCompleted(std::function<void()> fn);
    // When the tween ends for any reason: completed (after the completion callbacks), stopped,
    // or its target destroyed. A callback that may outlive its object should hold a Handle.
    Tween& WhenEnded(std::function<void()> fn);

    // ---- building a sequence (before it has started to play) ----
    // Appends `part` as a new step after everything added so far. The part stops being a tween
    // of its own: its handle goes stale and it plays inside this one, with its own curve,
    // rounds and callbacks. A part that has already started to play is refused with a log
    // error; one that loops without end plays a single round.
    Tween& Then(Tween part);
    // Adds `part` to the last step, to run together with the part added before it.
    Tween& With(Tween part);
    // Appends a pause of `seconds`.
    Tween& Wait(float seconds);
    // Appends a step that only calls `fn`, taking no time.
    Tween& ThenCall(std::function<void()> fn);

    // ---- control ----
    void Pause();
    // Resumes a paused tween (a playing one plays on).
    void Play();
    // Back to the start: the values it started from are written back and it plays from there.
    void Restart();
    // Ends where it stands: no completion callbacks, then the ended callbacks.
    void Stop();
    // Jumps to the end (the last round of a tween that loops without end), then the completion
    // callbacks, then the ended callbacks.
    void Finish();

    // The handle's parts, for the service.
    uint32_t serviceId() const { return _service; }
    uint32_t slot() const { return _slot; }
    uint32_t generation() const { return _generation; }
    Tween(uint32_t service, uint32_t slot, uint32_t generation)
        : _service(service), _slot(slot), _generation(generation) {}

private:
    uint32_t _service = 0;
    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0 never names a tween
};

}  // namespace engine
