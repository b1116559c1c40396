#pragma once
// An engine subsystem plugged into a world's frame: input, physics, tweens, rendering, audio.
#include <cstdint>

namespace engine {

class World;

// The phases of a frame, in the order they run. Boot adds every service to one phase; at each
// of the steps below a frame calls the services in phase order, and the services of one phase
// in the order they were added. One frame:
//   input poll (the host, before the frame)
//   first-frame hooks (Start) of the components made since the last frame
//   physics steps: components' FixedUpdate, then OnFixedStep, then routines waiting for a step
//   first-frame hooks of the components the steps made
//   OnPreUpdate: pointer presses over colliders, asynchronous loads done, UI events
//   per-frame hooks (Update), then routines waiting for the next frame
//   OnLateUpdate: tweens and animation clips, then audio sources synced to the mixer
//   OnRender: the world's draw list, then the UI on top of it
//   end-of-frame destruction, then a pending scene load
//   OnEndFrame: the app's own services, then the virtual audio device's advance
enum class FramePhase : uint8_t {
    Input,      // input state, screen, component types: read by everything after
    Physics,    // bodies on the physics step, pointer presses over colliders
    GameHooks,  // what hands work to game code around its hooks: finished loads, app services
    Routines,   // services that must follow the routines of the frame
    Tweens,     // tweens and animation clips, after the routines that started them
    Audio,      // after the tweens, so that a volume tween reaches the mixer in the same frame
    Render,     // the world's sprites first, then the UI over them
};

class Service {
public:
    virtual ~Service() = default;
    // Once per physics step, after the components' FixedUpdate.
    virtual void OnFixedStep(World&) {}
    // After first-frame hooks, before the components' Update (UI events, pointer hits).
    virtual void OnPreUpdate(World&) {}
    // After Update and the routines (tweens, animations, audio control).
    virtual void OnLateUpdate(World&) {}
    // Builds what the frame shows.
    virtual void OnRender(World&) {}
    // After end-of-frame destruction and any scene load.
    virtual void OnEndFrame(World&) {}
};

}  // namespace engine
