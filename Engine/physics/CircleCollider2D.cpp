/*
 * Tests points against a circle in world space, built from the transform on each call.
 */
#include "Engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Engine/core/Transform.h"

namespace engine {

Vector2 CircleCollider2D::worldCenter() const {
    return static_cast<Vector2>(transform()->TransformPoint(offset));
}

float CircleCollider2D::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    // Absolute values keep a mirrored object's radius positive: radius 0.5 under scale (-3, 2)
    // gives 1.5.
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    float r = worldRadius();
    // The slack grows with radii above 1, as float rounding does.
    return Vector2::Distance(worldPoint, worldCenter()) <= r + kEdgeSlack * std::max(1.0f, r);
}

}  // namespace engine
