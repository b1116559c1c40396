#pragma once
// An engine subsystem plugged into a world's frame: input, physics, tweens, rendering, audio.

namespace engine {

class World;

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
