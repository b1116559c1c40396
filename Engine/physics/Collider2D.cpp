/*
 * Finds a collider's body by a new search on each call, keeping no pointer.
 */
#include "Engine/physics/Collider2D.h"

#include "Engine/core/GameObject.h"
#include "Engine/physics/Rigidbody2D.h"

namespace engine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

}  // namespace engine
