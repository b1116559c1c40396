// The canvas scaler: screen pixels per canvas unit for the reference resolution 1080 x 1920, and
// the canvas rect that results.
#include <gtest/gtest.h>

#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

struct ScalerCase {
    int width, height;
    float match;
    float scale;
};

const ScalerCase kCases[] = {
    {1080, 1920, 0, 1.0f},
    {1080, 1920, 1, 1.0f},
    {2400, 1080, 0, 2.2222223f},
    {2400, 1080, 1, 0.5625f},
    {2048, 1536, 0, 1.8962963f},
    {2048, 1536, 1, 0.8f},
    {1920, 1080, 0, 1.7777778f},
    {1920, 1080, 1, 0.5625f},
    // Halfway blends the two logarithmically: sqrt(2.2222 * 0.5625).
    {2400, 1080, 0.5f, 1.1180340f},
};

TEST(CanvasScaler, ScaleFactorAndCanvasSizeForScreens) {
    for (const ScalerCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        UiScene s(c.width, c.height);
        s.canvas()->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        // A marker pinned to the canvas's top-right corner.
        GameObject* marker = s.world().CreateGameObject<RectTransform>("Marker", s.canvas()->transform());
        auto* rt = static_cast<RectTransform*>(marker->transform());
        rt->SetAnchorMin({1, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({1, 1});
        rt->SetSizeDelta({100, 100});
        rt->SetAnchoredPosition({0, 0});
        s.Frame();

        Canvas* canvas = s.canvas()->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        Rect r = s.canvasRect()->rect();
        EXPECT_NEAR(r.width, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(r.height, c.height / c.scale, 1e-2f);
        std::array<Vector3, 4> corners;
        rt->GetWorldCorners(corners);
        // World corners are in screen pixels while the rect above is in canvas units, so the
        // pinned corner meets the screen's corner at whatever scale.
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
        // 100 canvas units are 100 * scale screen pixels.
        EXPECT_NEAR(corners[2].x - corners[0].x, 100 * c.scale, 1e-2f);
    }
}

TEST(CanvasScaler, FollowsTheScreenWhenItTurns) {
    UiScene s(1080, 1920);
    s.Frame();
    EXPECT_NEAR(s.canvas()->GetComponent<Canvas>()->scaleFactor(), 1.0f, 1e-6f);
    // Nothing but the screen size changes here; the next frame has to pick it up and go from 1080
    // / 1080 to 1920 / 1080.
    s.tw.host().SetScreenSize(1920, 1080);
    s.Frame();
    EXPECT_NEAR(s.canvas()->GetComponent<Canvas>()->scaleFactor(), 1.7777778f, 1e-5f);
    // The canvas root sits in the middle of the screen, so x is half of the new width.
    EXPECT_NEAR(Vector2(s.canvasRect()->position()).x, 960.0f, 1e-3f);
}

TEST(CanvasScaler, ConstantPixelSizeUsesItsOwnFactor) {
    UiScene s(2400, 1080);
    auto* scaler = s.canvas()->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    // The screen size has no part in the scale in this mode: the canvas becomes 2400 / 2 by 1080 /
    // 2 units.
    scaler->scaleFactor = 2;
    s.Frame();
    EXPECT_NEAR(s.canvasRect()->rect().width, 1200.0f, 1e-3f);
    EXPECT_NEAR(s.canvasRect()->rect().height, 540.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
