/*
 * Computes rotations with quaternions and transforms with column-major matrices, each function
 * returning a new value and sharing no state. Products apply right to left for both: (a * b)
 * applied to v equals a applied to (b applied to v), and Euler depends on that order while
 * EulerAngles undoes it. Rotating a vector and building a TRS matrix both take the quaternion as
 * unit length and don't normalise it, so drift from repeated products must be removed with
 * Normalized first. Inputs that have no inverse or no direction give the identity instead of a
 * division by zero.
 */
#include "Engine/core/Math.h"

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // Returning target itself makes the last step land exactly, with no overshoot or rounding
    // residue. The zero test matters when maxDelta is negative and the points coincide, where the
    // division below would give NaN. From x = 0 to x = 10 with maxDelta 3 the result is x = 3;
    // from x = 8 it is 10.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

// Hamilton product, which is not commutative: the result rotates by o first and then by this
// quaternion.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * q^-1 into two cross products, which is cheaper than two quaternion products. It
// holds only for a unit quaternion; another length distorts the result.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    // An all-zero quaternion has no inverse. For a unit quaternion n is 1 and the result is just
    // the conjugate.
    if (n <= 0.0f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::Normalized() const {
    const float n2 = x * x + y * y + z * z + w * w;
    // Rotations built from a sine and cosine are unit already, to within what a float holds;
    // dividing would move them by an ulp or two at the cost of a root and four divisions.
    if (std::fabs(n2 - 1.0f) <= 2e-7f) return *this;
    const float n = std::sqrt(n2);
    // Too short to carry a direction, so dividing would only magnify rounding noise.
    if (n <= 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // A quaternion holds half the angle, because rotating applies it on both sides of the vector.
    // 90 degrees about Up gives h = 45 degrees and the result (0, 0.7071, 0, 0.7071).
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

// Inverts Euler by reading the angles off the rotation matrix. For that order m12 is -sin x, while
// m02 / m22 is tan y and m10 / m11 is tan z, the common factor cos x cancelling. The angles may
// differ from those given to Euler yet describe the same rotation, and a negative one comes back
// wrapped: -30 becomes 330.
Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Rotation matrix entries needed for the z-x-y decomposition.
    float m01 = 2 * (q.x * q.y - q.w * q.z);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // Rounding can push the entry slightly past 1 in magnitude, where asin returns NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near x = 90 or -90 degrees cos x vanishes, so all four atan2 arguments approach zero and y
    // and z turn about the same axis. The limit is about 89.74 degrees.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Only y - z (looking along +90) or y + z (along -90) can be recovered, so z is set to 0
        // and y takes it all. Euler(90, 30, 10) comes back as about (90, 20, 0), the same
        // rotation.
        ez = 0;
        ey = std::atan2(sx > 0 ? m01 : -m01, m00);
    }
    return {Mathf::Repeat360(ex * Mathf::Rad2Deg), Mathf::Repeat360(ey * Mathf::Rad2Deg),
            Mathf::Repeat360(ez * Mathf::Rad2Deg)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; this keeps the
    // result within 0 to 180 degrees. Both inputs must be unit length.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // The min guards acos against a dot product rounded above 1, as can happen for equal
    // rotations.
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

// The matrix scales a point first, then rotates it, then moves it by t. A zero in s makes it
// singular, and Inverse then returns the identity.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 o;
    // The columns are the rotated axes, scaled: the unit quaternion's rotation matrix, which
    // costs a third of rotating the three axes one by one.
    const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    const Vector3 cx = Vector3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x;
    const Vector3 cy = Vector3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y;
    const Vector3 cz = Vector3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z;
    o.m[0][0] = cx.x, o.m[0][1] = cx.y, o.m[0][2] = cx.z, o.m[0][3] = 0;
    o.m[1][0] = cy.x, o.m[1][1] = cy.y, o.m[1][2] = cy.z, o.m[1][3] = 0;
    o.m[2][0] = cz.x, o.m[2][1] = cz.y, o.m[2][2] = cz.z, o.m[2][3] = 0;
    o.m[3][0] = t.x, o.m[3][1] = t.y, o.m[3][2] = t.z, o.m[3][3] = 1;
    return o;
}

// The product applies o first, then this matrix, so a parent's matrix goes on the left of its
// child's.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

// Takes p as having w = 1 and never reads the fourth row, so there is no perspective divide: the
// matrix must be affine.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, as suits directions and offsets; scale still applies, so a
// unit vector may not stay unit.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // General 4x4 inverse by cofactors (affine matrices with any scale).
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first stored column, reusing the four cofactors that belong to it.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix yields the identity that r starts as, with no other signal to the caller.
    // The limit is absolute: a uniform scale of 1e-7 has a determinant of 1e-21 and counts as
    // singular, while 0.001 gives 1e-9 and is inverted.
    if (std::fabs(det) < 1e-20f) return r;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i)
        o[i] = inv[i] / det;
    return r;
}

}  // namespace engine
