/*
 * Converts points between world, screen and viewport space. A Camera takes its pose and settings
 * and builds a CameraProjection, a snapshot holding both matrices and the picture size, which does
 * the arithmetic and does not follow later changes to the camera. Screen points are in pixels with
 * their z as the depth along the view, and the viewport functions divide or multiply by the pixel
 * size. The end of the code finds the main camera of a world by its tag.
 */
#include "Engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"

namespace engine {

namespace {
// Lower limit for the near plane, so that a near distance of 0 cannot lead to a division by a
// depth of 0.
constexpr float kMinDepth = 1e-6f;
}

// Divides by half the visible extent at the point's depth and maps -1..1 to the pixels. With size
// 5 at 1920 x 1080, halfW is about 8.89, so a camera x of 4.44 lands at about pixel 1440. Points
// outside the picture still return true.
bool CameraProjection::WorldToScreen(Vector3 world, Vector3& screen) const {
    Vector3 c = worldToCamera.MultiplyPoint(world);
    float halfH = orthographicSize;
    if (!orthographic) {
        if (c.z < std::max(nearClipPlane, kMinDepth)) return false;
        halfH = c.z * tanHalfFov;
    }
    float halfW = halfH * (height > 0 ? static_cast<float>(width) / height : 1.0f);
    // A view without extent would divide by zero.
    if (halfH == 0 || halfW == 0) return false;
    screen = {(c.x / halfW * 0.5f + 0.5f) * width, (c.y / halfH * 0.5f + 0.5f) * height, c.z};
    return true;
}

// A coarse test for skipping what cannot be visible: true means perhaps. Perspective views are not
// tested, and depth is ignored. min must not exceed max on any axis, or the half-extents turn
// negative.
bool CameraProjection::MaySee(Vector3 min, Vector3 max) const {
    if (!orthographic || width <= 0 || height <= 0) return true;
    // The box in camera space: its centre moved, its half-extents through the absolute rotation.
    const Vector3 centre = worldToCamera.MultiplyPoint((min + max) * 0.5f);
    const Vector3 half = (max - min) * 0.5f;
    const auto& m = worldToCamera.m;
    // The first index is the world axis and the second the camera axis. Absolute values add up the
    // farthest reach of any corner, so a rotated box is not underestimated.
    const float ex = std::fabs(m[0][0]) * half.x + std::fabs(m[1][0]) * half.y + std::fabs(m[2][0]) * half.z;
    const float ey = std::fabs(m[0][1]) * half.x + std::fabs(m[1][1]) * half.y + std::fabs(m[2][1]) * half.z;
    const float halfH = std::fabs(orthographicSize);
    const float halfW = halfH * static_cast<float>(width) / static_cast<float>(height);
    // A pixel of slack on every side: what lies beyond it covers no pixel centre.
    const float slackX = 2 * halfW / static_cast<float>(width),
                slackY = 2 * halfH / static_cast<float>(height);
    return std::fabs(centre.x) <= halfW + ex + slackX && std::fabs(centre.y) <= halfH + ey + slackY;
}

// Inverse of WorldToScreen, so z must hold the depth from the camera. A picture size of 0 counts
// as its centre.
Vector3 CameraProjection::ScreenToWorld(Vector3 screen) const {
    float halfH = orthographic ? orthographicSize : screen.z * tanHalfFov;
    float halfW = halfH * (height > 0 ? static_cast<float>(width) / height : 1.0f);
    float nx = width > 0 ? screen.x / width : 0.5f;
    float ny = height > 0 ? screen.y / height : 0.5f;
    Vector3 c{(nx - 0.5f) * 2 * halfW, (ny - 0.5f) * 2 * halfH, screen.z};
    return cameraToWorld.MultiplyPoint(c);
}

int Camera::pixelWidth() const {
    // A camera without an object has no world to ask; the default screen size then stands in.
    const ScreenInfo* s = gameObject() ? world().Find<ScreenInfo>() : nullptr;
    return s ? s->width : ScreenInfo{}.width;
}

int Camera::pixelHeight() const {
    const ScreenInfo* s = gameObject() ? world().Find<ScreenInfo>() : nullptr;
    return s ? s->height : ScreenInfo{}.height;
}

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.0f;
}

CameraProjection Camera::ProjectionFor(int width, int height) const {
    CameraProjection p;
    // The view ignores the camera's scale: only where it stands and where it looks.
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    Quaternion inv = rot.Inverse();
    p.cameraToWorld = Matrix4x4::TRS(pos, rot, Vector3::One());
    // Undoes the pose: inv * (p - pos) equals inv * p - inv * pos, hence the rotated, negated
    // position. This holds because the scale is one.
    p.worldToCamera = Matrix4x4::TRS(-(inv * pos), inv, Vector3::One());
    p.width = width;
    p.height = height;
    p.orthographic = orthographic;
    p.orthographicSize = orthographicSize;
    // The field of view is the full vertical angle in degrees: 60 gives tan 30, about 0.577.
    p.tanHalfFov = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    p.nearClipPlane = nearClipPlane;
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 s;
    CameraProjection p = Projection();
    if (p.WorldToScreen(world, s)) return s;
    // Behind a perspective camera: report the depth, leave x and y at the centre.
    return {p.width * 0.5f, p.height * 0.5f, p.worldToCamera.MultiplyPoint(world).z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return Projection().ScreenToWorld(screen);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    int w = pixelWidth(), h = pixelHeight();
    // A picture side of 0 gives 0 instead of a division by zero.
    return {w > 0 ? s.x / w : 0, h > 0 ? s.y / h : 0, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z});
}

Camera* Camera::main() {
    World* w = World::Current();
    return w ? MainOf(*w) : nullptr;
}

// Takes the first active and enabled camera in the order the world lists the tagged objects; null
// if there is none.
Camera* Camera::MainOf(const World& world) {
    for (GameObject* g : world.FindAllWithTag("MainCamera"))
        for (Camera* c : g->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
