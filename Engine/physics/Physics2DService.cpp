#include "Engine/physics/Physics2DService.h"

#include "Engine/core/World.h"
#include "Engine/physics/Rigidbody2D.h"

namespace engine {

void Physics2DService::OnFixedStep(World& world) {
    const float dt = static_cast<float>(world.time().fixedDeltaTime);
    for (Rigidbody2D* body : world.FindObjectsOfType<Rigidbody2D>())
        if (body->IsAlive()) body->Step(dt, gravity);
}

void Physics2DService::OnPreUpdate(World& world) {
    _pointer.Update(world);
}

}  // namespace engine
