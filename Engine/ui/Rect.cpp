/*
 * Builds a 2D map from a transform's position, rotation and scale, and inverts such maps to carry
 * points back to local space.
 */
#include "Engine/ui/Rect.h"

#include <cmath>
#include <limits>

namespace engine {

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        constexpr float far = std::numeric_limits<float>::max();
        return {0, 0, 0, 0, far, far};
    }
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse must send (tx, ty) back to the origin: scale 2 with tx 10 gives a = 0.5 and tx =
    // -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    if (rotation == Quaternion::Identity()) return {scale.x, 0, 0, scale.y, position.x, position.y};
    Vector3 ax = rotation * Vector3(scale.x, 0, 0);
    Vector3 ay = rotation * Vector3(0, scale.y, 0);
    return {ax.x, ax.y, ay.x, ay.y, position.x, position.y};
}

}  // namespace engine
