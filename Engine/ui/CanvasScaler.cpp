#include "Engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleWithScreenSize(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = Mathf::Clamp01(match);
    // Blending in log space keeps the blend symmetric: halving one side and doubling the
    // other cancel out at 0.5.
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * m);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return ScaleWithScreenSize(screen, referenceResolution, matchWidthOrHeight);
}

}  // namespace engine
