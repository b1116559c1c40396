#pragma once
// A world with a screen, input, a main camera and 2D physics, ticking whole physics steps.
#include <string>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/physics/Physics2DService.h"
#include "Engine/render/Camera.h"

namespace engine::test {

class PhysicsWorld {
public:
    static constexpr double kStep = 0.02;

    PhysicsWorld() {
        ScreenInfo& s = world.Get<ScreenInfo>();
        s.width = 540;
        s.height = 960;
        world.Get<InputState>();
        world.Get<Physics2DService>();
        world.time().fixedDeltaTime = kStep;
    }

    Camera* AddMainCamera() {
        GameObject* go = world.CreateGameObject("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        Camera* c = go->AddComponent<Camera>();
        c->orthographicSize = 5;
        return c;
    }

    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Frame() {
        world.Get<InputState>().BeginFrame();
        world.Tick(kStep);
    }
    // A frame in which pointer button 0 goes down (or up) at a world point seen by the main camera.
    void Press(Vector2 worldPoint) { Pointer(worldPoint, true); }
    void Release(Vector2 worldPoint) { Pointer(worldPoint, false); }
    void Pointer(Vector2 worldPoint, bool down) {
        Vector3 s = Camera::main()->WorldToScreenPoint(worldPoint);
        InputState& in = world.Get<InputState>();
        in.BeginFrame();
        in.OnPointerButton(0, down, {s.x, s.y});
        world.Tick(kStep);
    }

    World world;
    WorldScope scope{world};
};

}  // namespace engine::test
