#include "Engine/physics/Physics2DService.h"

#include "Engine/core/World.h"
#include "Engine/physics/Rigidbody2D.h"

namespace engine {

void Physics2DService::OnFixedStep(World& world) {
    const float dt = static_cast<float>(world.time().fixedDeltaTime);
    // Bodies are looked for again only when objects came, went or changed state.
    if (_bodiesVersion != world.structureVersion()) {
        _bodies = world.FindObjectsOfType<Rigidbody2D>();
        _bodiesVersion = world.structureVersion();
    }
    for (Rigidbody2D* body : _bodies)
        if (body->IsAlive()) body->Step(dt, gravity);
}

void Physics2DService::OnPreUpdate(World& world) {
    _pointer.Update(world);
}

}  // namespace engine
