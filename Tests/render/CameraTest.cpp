/*
 * Checks the camera's conversions between world, screen and viewport points, and the choice of the
 * main camera. Screen points start at the bottom left in pixels, and their z holds the depth in
 * front of the camera, which the way back to the world needs. Known points are worked out by hand
 * first; a table of orthographic and perspective cameras then has to return each point through
 * both directions. The screen size lives in the world, so each case builds a world of its own
 * size.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"

namespace engine {
namespace {

using test::RenderWorld;

// The tolerance covers z as well, so for a screen point the depth is checked along with the
// pixels.
void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

TEST(Camera, WorldToScreenKnownPoints) {
    RenderWorld w(540, 960);
    Camera* cam = w.AddCamera(5);
    // 10 world units over 960 pixels: 96 pixels per unit; the half width is 5 × 540 / 960.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {270, 960, 10}, 1e-3f, "top edge");
    ExpectNear(cam->WorldToScreenPoint({-2.8125f, -5, 0}), {0, 0, 10}, 1e-3f, "bottom-left corner");
    // 270 + 96 = 366 and 480 - 96 = 384; the depth is 3 plus the camera's distance of 10.
    ExpectNear(cam->WorldToScreenPoint({1, -1, 3}), {366, 384, 13}, 1e-3f, "depth grows with z");

    cam->transform()->SetPosition({1, 2, -10});
    ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {270, 480, 10}, 1e-3f, "moved camera");

    // A camera turned 90° counter-clockwise sees the world's up as its right.
    cam->transform()->SetPosition({0, 0, -10});
    cam->transform()->SetLocalEulerAngles({0, 0, 90});
    ExpectNear(cam->WorldToScreenPoint({0, 1, 0}), {366, 480, 10}, 1e-3f, "rotated camera");

    cam->orthographicSize = 2.5f;
    // Half the size doubles the scale to 192 pixels per unit. The camera is still rolled, so the
    // world's down is its left.
    ExpectNear(cam->WorldToScreenPoint({0, -1, 0}), {270 - 192, 480, 10}, 1e-3f, "zoomed in");
}

TEST(Camera, ConversionsRoundTrip) {
    struct Case {
        const char* name;
        Vector3 position;
        float rollDegrees;
        bool orthographic;
        float sizeOrFov;
        int width, height;
    };
    const Case cases[] = {
        {"portrait ortho", {0, 0, -10}, 0, true, 5, 540, 960},
        {"landscape ortho, moved", {3, -7, -4}, 0, true, 12, 1920, 1080},
        {"ortho rolled", {1, 1, -10}, 33, true, 5, 1080, 1920},
        {"perspective", {0, 0, -10}, 0, false, 60, 540, 960},
        {"perspective rolled", {2, -1, -20}, -20, false, 45, 1080, 1920},
    };
    // Each of these lies in front of every camera above, the closest of which stands at z = -4.
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2.25f, 0}, {-3, 4, 2}, {0.1f, 0.2f, 5}};
    for (const Case& c : cases) {
        RenderWorld w(c.width, c.height);
        Camera* cam = w.AddCamera();
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetLocalEulerAngles({0, 0, c.rollDegrees});
        cam->orthographic = c.orthographic;
        // One number fills both fields; the orthographic flag decides which of them the projection
        // uses.
        cam->orthographicSize = c.sizeOrFov;
        cam->fieldOfView = c.sizeOrFov;
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The depth in s.z selects one point on the ray through the pixel; without it a
            // perspective view could not be reversed.
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f, c.name);
        }
        // And from the screen side, at several depths.
        for (Vector3 s :
             {Vector3{0, 0, 10}, Vector3{100, 700, 3}, Vector3{c.width * 1.0f, c.height * 1.0f, 25}}) {
            Vector3 p = cam->ScreenToWorldPoint(s);
            // The tolerance is wider than above because x and y are compared in pixels here, not
            // world units.
            ExpectNear(cam->WorldToScreenPoint(p), s, 2e-2f, c.name);
        }
    }
}

TEST(Camera, ViewportIsTheScreenOverItsSize) {
    RenderWorld w(540, 960);
    Camera* cam = w.AddCamera(5);
    ExpectNear(cam->WorldToViewportPoint({2.8125f, 5, 0}), {1, 1, 10}, 1e-4f, "top-right");
    // A quarter of the 10-unit height is 2.5 above the bottom edge at -5, so y = -2.5. Depth 10
    // from a camera at z = -10 gives z = 0.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.25f, 10}), {0, -2.5f, 0}, 1e-4f, "quarter height");
}

TEST(Camera, ScreenSizeComesFromTheWorld) {
    RenderWorld w(800, 600);
    Camera* cam = w.AddCamera(3);
    EXPECT_EQ(cam->pixelWidth(), 800);
    EXPECT_EQ(cam->pixelHeight(), 600);
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    // Changed after the camera was made, so a size cached at creation would fail. The scale
    // follows the height, 600 pixels over 6 units, and only the centre moves, to 150.
    w.world.Get<ScreenInfo>().width = 300;
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 0, 0}).x, 150 + 100, 1e-3f);  // 100 pixels per unit
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    RenderWorld w;
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject* untagged = w.world.CreateGameObject("Untagged");
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "a camera without the tag is never the main one";

    // Created before the cameras that win at first. Once enabled at the end it takes over from
    // them, so the order of creation decides, not the order of enabling.
    Camera* disabled = w.AddCamera();
    disabled->SetEnabled(false);
    Camera* inactive = w.AddCamera();
    inactive->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = w.AddCamera();
    Camera* second = w.AddCamera();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    // Names the world explicitly, where main() uses the one in scope; here both are the same
    // world.
    EXPECT_EQ(Camera::MainOf(w.world), disabled);
}

}  // namespace
}  // namespace engine
