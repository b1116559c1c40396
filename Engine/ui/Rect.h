#pragma once
// A rectangle in some local space (x, y its bottom-left corner) and the 2D affine map that
// carries a UI element's local space onto the screen.
#include "Engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so that abutting widgets leave no gap between them.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The inverse map; a degenerate map (zero scale) inverts to one that sends every point
    // far away, so nothing hits a collapsed widget.
    Affine2D Inverse() const;
    // True when the map neither rotates nor shears (text can then be snapped to whole pixels).
    constexpr bool AxisAligned() const { return b == 0 && c == 0; }

    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Position, rotation and scale as a transform stores them; the rotation is projected onto
    // the screen plane.
    static Affine2D TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Affine2D FromMatrix(const Matrix4x4& m) {
        return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    }
};

}  // namespace engine
