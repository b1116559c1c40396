/*
 * Integrates the motion of a single body. Forces gather in _force until Step uses them up, while
 * impulses change the velocity at once. OnEnable and OnDisable add the body to and remove it from
 * the service that calls Step.
 */
#include "Engine/physics/Rigidbody2D.h"

#include "Engine/core/Transform.h"
#include "Engine/core/World.h"
#include "Engine/physics/Physics2DService.h"

namespace engine {

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        velocity += force / EffectiveMass();
    else
        _force += force;
}

void Rigidbody2D::OnEnable() {
    world().Get<Physics2DService>().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    world().Get<Physics2DService>().RemoveBody(this);
}

Vector2 Rigidbody2D::position() const {
    return static_cast<Vector2>(transform()->position());
}

void Rigidbody2D::Step(float dt, Vector2 gravity) {
    // Taken and cleared before the type is checked, so a force left over from a dynamic body
    // cannot act in a later step.
    const Vector2 force = _force;
    _force = {};
    if (bodyType == RigidbodyType2D::Static) {
        velocity = {};
        angularVelocity = 0;
        return;
    }
    // Velocity changes before position: from rest, gravity -9.81 and dt 0.02 give velocity -0.1962
    // and a move of -0.003924 in this same step.
    if (bodyType == RigidbodyType2D::Dynamic)
        velocity += (gravity * gravityScale + force / EffectiveMass()) * dt;
    Transform* t = transform();
    if (velocity.x != 0 || velocity.y != 0) t->SetPosition(t->position() + Vector3(velocity * dt));
    if (angularVelocity != 0)
        t->SetRotation(Quaternion::AngleAxis(angularVelocity * dt, Vector3::Forward()) * t->rotation());
}

}  // namespace engine
