#pragma once
// How a canvas maps its units onto screen pixels: a constant factor, or a factor that makes a
// reference resolution fit the screen, blending between matching its width and its height.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"
#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"

namespace engine {

class CanvasScaler : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasScaler";
    const char* TypeName() const override { return "CanvasScaler"; }

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    // 0 matches the reference width, 1 its height; values between blend the two
    // logarithmically, so 0.5 treats a screen twice as wide and half as tall as unscaled.
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // for ConstantPixelSize

    // Screen pixels per canvas unit for a screen of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    static float ScaleWithScreenSize(Vector2 screenSize, Vector2 reference, float match);

    static constexpr auto Fields() {
        return std::tuple{Field("uiScaleMode", &CanvasScaler::uiScaleMode),
                          Field("referenceResolution", &CanvasScaler::referenceResolution),
                          Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight),
                          Field("scaleFactor", &CanvasScaler::scaleFactor)};
    }
};

}  // namespace engine
