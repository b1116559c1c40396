#include "Ymove.h"

#include <algorithm>
#include <cmath>

#include "Engine/input/Input.h"
#include "Engine/render/Camera.h"

namespace game {

namespace {

constexpr Vector3 kDown{0, -1, 0};
constexpr float kPi = 3.1415927f;

// The world point under the pointer at a screen depth, or nothing without a main camera.
bool PointerWorld(float depth, Vector3& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 mouse = Input::mousePosition();
    out = cam->ScreenToWorldPoint({mouse.x, mouse.y, depth});
    return true;
}

}  // namespace

void Ymove::Start() {
    rb = Handle<Rigidbody2D>(GetComponent<Rigidbody2D>());
    audio = Handle<AudioSource>(GetComponent<AudioSource>());
    time = Time::fixedDeltaTime();
    start = false;
    if (rb) rb->gravityScale = 0;
    if (!targetObject) return;  // no anchor: the prop keeps still
    Vector3 p = transform()->position();
    bottom = targetObject->position();
    k = 300;
    L = p.y - bottom.y;
    limit = L * 0.8f;
    oriPosition = p;
    aS = 0.9999f;
    aR = 0.97f;
    rotateAxi = Vector3::Cross(p - targetObject->position(), kDown);
}

void Ymove::FixedUpdate() {
    if (!targetObject) return;
    Look2D();
    if (start) {
        SpringMove();
        SpringSwing();
    }
}

void Ymove::Look2D() {
    // The up axis turned onto the direction from the anchor to the prop, within the xy plane.
    Vector3 away = transform()->position() - targetObject->position();
    away.z = 0;
    if (away.SqrMagnitude() == 0) {
        transform()->SetRotation(Quaternion::Identity());
        return;
    }
    float degrees = std::atan2(-away.x, away.y) * Mathf::Rad2Deg;
    transform()->SetRotation(Quaternion::AngleAxis(degrees, Vector3::Forward()));
}

void Ymove::SpringMove() {
    Transform* t = transform();
    t->SetPosition(t->position() + v * time);
    v = v * aS;
    Vector3 d = t->position() - bottom;
    float r = d.Magnitude();
    Vector3 n = r > 0.00001f ? d / r : Vector3{};
    AddForce(n * (-k * (r - L)));
}

void Ymove::AddForce(Vector3 force) {
    if (!rb) return;  // without a body there is no mass for the force to act on
    Vector3 a = force / std::max(rb->mass, Rigidbody2D::kMinMass);
    v = v + a * time;
    transform()->SetPosition(transform()->position() + a * 0.5f * time * time);
}

void Ymove::SpringSwing() {
    Transform* t = transform();
    Vector3 anchor = targetObject->position();
    Vector3 p = t->position();
    float h = std::fabs(anchor.x - p.x);
    float r = (p - anchor).Magnitude();
    // Which side of the vertical through the anchor, compared with the side at start.
    float s = Vector3::Dot(Vector3::Cross(p - anchor, kDown), rotateAxi) < 0 ? -1.0f : 1.0f;
    // h / r is the sine of the stem's angle from the vertical: the pendulum law, then damping.
    float pull = r > 0.00001f ? time * s * h * g / (r * r) : 0.0f;
    ow = aR * (ow - pull);
    if (rotateAxi.SqrMagnitude() == 0) return;  // a prop that started straight above has no axis
    t->RotateAround(anchor, rotateAxi, time * ow * 180 / kPi * 0.5f);
}

Routine Ymove::OnMouseDown() {
    Camera* cam = Camera::main();
    if (!cam) co_return;
    float depth = cam->WorldToScreenPoint(transform()->position()).z;
    Vector3 grab;
    if (!PointerWorld(depth, grab)) co_return;
    Vector3 offset = transform()->position() - grab;
    while (Input::GetMouseButton(0)) {
        start = false;
        Vector3 pointer;
        if (PointerWorld(depth, pointer)) {
            Vector3 q = pointer + offset;
            if (InReach(q, oriPosition, limit)) transform()->SetPosition(q);
        }
        co_await NextFixedStep{};
    }
}

Routine Ymove::OnMouseUp() {
    if (!Input::GetMouseButtonUp(0)) co_return;
    start = true;
    if (audio && audio->isActiveAndEnabled()) audio->Play();
    co_await NextFixedStep{};
}

}  // namespace game
