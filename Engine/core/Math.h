/*
 * Provides the math values that are passed by copy: small structs of floats whose operators return
 * new values, with the longer quaternion and matrix routines defined out of line. Angles are in
 * degrees at the interface and turned into radians only for the trigonometric calls. Equality on
 * these types compares components exactly, so computed results need a tolerance such as
 * Mathf::Approximately per component. Defaults are neutral: zero vectors, identity rotation and
 * matrix, opaque white. Dividing by a scalar is unchecked, and callers must rule out zero.
 */
#pragma once
// Small value types for 2D/3D math: vectors, quaternions, 4x4 matrices, colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// lo must not exceed hi, as std::clamp is undefined otherwise; the int overload has the same
// precondition.
inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Limits t to 0..1, so the result stays between a and b; LerpUnclamped extrapolates instead, t =
// 1.5 going half the distance past b.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance is a millionth of the larger magnitude, but at least 8e-6, so that values near
// zero can still match. The relative part takes over above magnitude 8: at 1000 it is 0.001, so
// 1000 and 1000.0005 match, while 0 and 0.00001 don't.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Wraps an angle in degrees into [0, 360).
inline float Repeat360(float deg) {
    // fmod keeps the sign of its input, hence the added turn for negatives: -30 stays -30 here and
    // then becomes 330.
    float r = std::fmod(deg, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}
// Smallest signed difference b - a of two angles in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference is -340, which wraps to 20. From 10 to 350 it is 340,
    // which becomes -20. An exact half turn stays +180.
    float d = Repeat360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is expected, at z = 0. The way back
    // is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Spares the square root when only comparing lengths; compare it with the squared limit.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // A vector no longer than 1e-5 gives zero rather than a unit vector, so callers that need
        // a direction must handle that case.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(Right, Up) is Forward, and Cross(Up, Right) is
    // Back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, as when applying a per-axis scale.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Steps at most maxDelta along the straight line to target and stops there.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
};
// Lets the scalar stand on the left; the member operator covers only v * s.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// A rotation as a unit quaternion with w as the scalar part. The constructor stores its four
// components unchanged, so keeping them at unit length is up to the caller.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Divides by the squared length, so it also holds for quaternions that are not unit length.
    Quaternion Inverse() const;
    Quaternion Normalized() const;
    // Euler angles in degrees, applied about z, then x, then y (each in [0, 360)).
    Vector3 EulerAngles() const;
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Angle in degrees of the single turn that leads from a to b, between 0 and 180.
    static float Angle(Quaternion a, Quaternion b);
};

// Column-major 4x4 matrix; m[col][row].
struct Matrix4x4 {
    // Each inner brace is a column, so translation sits in m[3][0] to m[3][2]. Inverse relies on
    // this identity default as its result for singular matrices.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
};

// Channels nominally run from 0 to 1 but nothing clamps them. The default white leaves the other
// colour unchanged in a product, which makes it the neutral tint.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Blends alpha like the other channels, without premultiplying. Halfway from Clear to White is
    // (0.5, 0.5, 0.5, 0.5), a grey, because Clear is transparent black.
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
