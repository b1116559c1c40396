#include "Engine/physics/Physics2DService.h"

#include <algorithm>

#include "Engine/core/World.h"
#include "Engine/physics/Rigidbody2D.h"

namespace engine {

void Physics2DService::OnFixedStep(World& world) {
    const float dt = static_cast<float>(world.time().fixedDeltaTime);
    // A step moves transforms only: no body joins or leaves while the list is walked.
    for (Rigidbody2D* body : _bodies)
        if (body->IsAlive()) body->Step(dt, gravity);
}

void Physics2DService::AddBody(Rigidbody2D* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
}

void Physics2DService::RemoveBody(Rigidbody2D* body) {
    std::erase(_bodies, body);
}

void Physics2DService::OnPreUpdate(World& world) {
    _pointer.Update(world);
}

}  // namespace engine
