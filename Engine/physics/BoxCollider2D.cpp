#include "Engine/physics/BoxCollider2D.h"

#include <cmath>

#include "Engine/core/Transform.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    // Back into the box's own plane through the xy part of its matrix, so rotation, scale and
    // mirroring come for free and a zero z scale does not matter.
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const float a = m.m[0][0], b = m.m[1][0], c = m.m[0][1], d = m.m[1][1];
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;  // flattened: nothing to hit
    const float dx = worldPoint.x - m.m[3][0], dy = worldPoint.y - m.m[3][1];
    const float lx = (d * dx - b * dy) / det, ly = (-c * dx + a * dy) / det;
    return std::fabs(lx - offset.x) <= std::fabs(size.x) * 0.5f + kEdgeSlack &&
           std::fabs(ly - offset.y) <= std::fabs(size.y) * 0.5f + kEdgeSlack;
}

}  // namespace engine
