#pragma once
// Base of the 2D shapes: they answer whether a world point lies inside them, for point queries
// and for the pointer press routines of their object.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"
#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Vector2 offset;  // the shape's centre in the object's local units
    bool isTrigger = false;

    // True when the world point (x, y) is inside the shape or on its edge.
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // The body on this object or the nearest parent, or null.
    Rigidbody2D* attachedRigidbody() const;

    static constexpr auto Fields() {
        return std::tuple{Field("offset", &Collider2D::offset), Field("isTrigger", &Collider2D::isTrigger)};
    }

protected:
    Collider2D() = default;
    // Boundary tolerance in local units.
    static constexpr float kEdgeSlack = 1e-5f;
};

}  // namespace engine
