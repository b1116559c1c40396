#pragma once
// The world camera. It looks along its own +z; with `orthographic` its view is
// 2 × orthographicSize world units high and as wide as the screen's aspect makes it.
// Screen points are pixels from the bottom-left, y up; their z is the depth along the view.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"
#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"

namespace engine {

class World;

// A camera frozen for one screen size: cheap world-to-screen for many points.
struct CameraProjection {
    Matrix4x4 worldToCamera;
    Matrix4x4 cameraToWorld;
    int width = 0;
    int height = 0;
    bool orthographic = true;
    float orthographicSize = 5;
    float tanHalfFov = 0.577f;
    float nearClipPlane = 0.3f;

    // False when the point cannot be projected (behind a perspective camera's near plane).
    bool WorldToScreen(Vector3 world, Vector3& screen) const;
    // False only when nothing inside the world box can reach the screen (an orthographic view
    // that the box lies wholly beside); a perspective view may see anything.
    bool MaySee(Vector3 min, Vector3 max) const;
    Vector3 ScreenToWorld(Vector3 screen) const;
};

class Camera : public Component {
public:
    const char* TypeName() const override { return kTypeName.data(); }

    bool orthographic = true;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;

    // The screen of the camera's world, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `screen.z` is the depth in front of the camera at which the world point lies.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    CameraProjection Projection() const { return ProjectionFor(pixelWidth(), pixelHeight()); }
    CameraProjection ProjectionFor(int width, int height) const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    static Camera* MainOf(const World& world);

    static constexpr std::string_view kTypeName = "Camera";
    static constexpr auto Fields() {
        return std::tuple{Field("orthographic", &Camera::orthographic),
                          Field("orthographicSize", &Camera::orthographicSize),
                          Field("fieldOfView", &Camera::fieldOfView),
                          Field("nearClipPlane", &Camera::nearClipPlane),
                          Field("farClipPlane", &Camera::farClipPlane),
                          Field("backgroundColor", &Camera::backgroundColor),
                          Field("depth", &Camera::depth)};
    }
};

}  // namespace engine
