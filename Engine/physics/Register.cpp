/*
 * Adds the 2D physics components to a registry under their own kTypeName, the same constant that
 * TypeName() returns.
 */
#include "Engine/physics/Register.h"

#include "Engine/physics/BoxCollider2D.h"
#include "Engine/physics/CircleCollider2D.h"
#include "Engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>(Rigidbody2D::kTypeName);
    registry.Register<BoxCollider2D>(BoxCollider2D::kTypeName);
    registry.Register<CircleCollider2D>(CircleCollider2D::kTypeName);
}

}  // namespace engine
