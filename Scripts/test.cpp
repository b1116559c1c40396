/*
 * Integrates a damped spring between the prop and the anchor position recorded at start. Update
 * starts the motion when the primary button goes up, then runs one SpringMove per frame, which
 * passes its forces through AddForce. A drag clears the same start flag, so the spring rests while
 * the pointer holds the prop.
 */
#include "test.h"

#include <algorithm>

#include "Engine/input/Input.h"
#include "Engine/render/Camera.h"

namespace game {

void test::Start() {
    rb = Handle<Rigidbody2D>(GetComponent<Rigidbody2D>());
    GameObject* anchor = GameObject::Find("Bottom1");
    if (!anchor) return;
    _anchored = true;
    bottom = anchor->transform()->position();
    k = 50;
    start = false;
    L = transform()->position().y - bottom.y;
    a = 0.9995f;
}

void test::Update() {
    if (!_anchored) return;
    if (Input::GetMouseButtonUp(0)) start = true;  // anywhere on the screen
    if (start) SpringMove();
}

void test::SpringMove() {
    Transform* t = transform();
    t->SetPosition(t->position() + v * Time::deltaTime());
    v = v * a;
    AddForce({0, 9.8f, 0});
    Vector3 d = t->position() - bottom;
    float r = d.Magnitude();
    // At almost no length there is no usable direction, so the spring adds no force instead of
    // dividing by zero.
    Vector3 n = r > 0.00001f ? d / r : Vector3{};
    // Pulls in when stretched, pushes out when squeezed: with k at 50, an r of L + 0.1 gives a
    // force of 5 toward the anchor.
    AddForce(n * (-k * (r - L)));
}

void test::AddForce(Vector3 force) {
    if (!rb) return;  // without a body there is no mass for the force to act on
    float dt = Time::deltaTime();
    Vector3 acc = force / std::max(rb->mass, Rigidbody2D::kMinMass);
    v = v + acc * dt;
    // SpringMove has already moved the prop by the old velocity, so only the half-acceleration
    // share of the step is added here.
    transform()->SetPosition(transform()->position() + acc * 0.5f * dt * dt);
}

Routine test::OnMouseDown() {
    Camera* cam = Camera::main();
    if (!_anchored || !cam) co_return;
    // A pointer position has no depth, so the prop's own, taken at the grab, serves for the whole
    // drag.
    float depth = cam->WorldToScreenPoint(transform()->position()).z;
    Vector3 mouse = Input::mousePosition();
    Vector3 offset = transform()->position() - cam->ScreenToWorldPoint({mouse.x, mouse.y, depth});
    while (Input::GetMouseButton(0)) {
        start = false;
        if (Camera* now = Camera::main()) {
            mouse = Input::mousePosition();
            transform()->SetPosition(now->ScreenToWorldPoint({mouse.x, mouse.y, depth}) + offset);
        }
        co_await NextFixedStep{};
    }
}

}  // namespace game
