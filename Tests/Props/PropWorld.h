#pragma once
// A world for the spring props: one physics step per frame (0.02 s), 2D physics, and a main camera
// that maps world units to whole pixels exactly (64 px per unit on a 512 x 1024 screen), so that
// dragging to a world point lands on that point without rounding.
#include <cmath>
#include <string>

#include "Engine/physics/CircleCollider2D.h"
#include "Engine/physics/Physics2DService.h"
#include "Engine/physics/Rigidbody2D.h"
#include "Engine/render/Camera.h"
#include "ProjectBase/EngineApi.h"
#include "Tests/testkit/TestWorld.h"

namespace game::testing_support {

class PropWorld {
public:
    static constexpr double kStep = 0.02;

    explicit PropWorld(double frameStep = kStep) : w(engine::HeadlessOptions{frameStep, 512, 1024}) {
        w->time().fixedDeltaTime = kStep;
        w->Get<Physics2DService>();
        GameObject* cam = w->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 8;
    }

    // A draggable body: a circle collider of radius 0.5 and a dynamic body of mass 1.
    GameObject* Body(const std::string& name, Vector3 at) {
        GameObject* go = w->CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<CircleCollider2D>();
        go->AddComponent<Rigidbody2D>();
        return go;
    }
    GameObject* Marker(const std::string& name, Vector3 at) {
        GameObject* go = w->CreateGameObject(name);
        go->transform()->SetPosition(at);
        return go;
    }

    static Vector2 Screen(Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Each input call takes effect in the next frame, which it runs.
    void Press(Vector3 world) {
        w.Press(Screen(world));
        w.Step();
    }
    void MoveTo(Vector3 world) {
        w.host().SchedulePointerMove(w.host().now(), Screen(world));
        w.Step();
    }
    void Release(Vector3 world) {
        w.Release(Screen(world));
        w.Step();
    }
    void Steps(int n) { w.Step(n); }

    engine::test::TestWorld w;
};

// Angle of the stem from the vertical through the anchor, radians, positive to the right.
inline float StemAngle(Vector3 prop, Vector3 anchor) {
    return std::atan2(prop.x - anchor.x, prop.y - anchor.y);
}

}  // namespace game::testing_support
