#pragma once
// Registers the 2D physics components (Rigidbody2D, BoxCollider2D, CircleCollider2D).
#include "Engine/core/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
