/*
 * Maps between screen points, track fractions and anchors. Both functions turn the two reversed
 * directions into the plain ones by mirroring with 1 - t, so callers work from the direction's
 * start.
 */
#include "Engine/ui/SlideDirection.h"

#include "Engine/ui/RectTransform.h"

namespace engine {

float PositionAlong(const RectTransform& track, Vector2 screenPoint, SlideDirection dir) {
    Vector2 local = track.worldAffine().Inverse().Apply(screenPoint);
    Rect r = track.rect();
    int axis = AxisOf(dir);
    float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return 0;
    float t = axis == 0 ? (local.x - r.xMin()) / length : (local.y - r.yMin()) / length;
    return IsReversed(dir) ? 1 - t : t;
}

// Mirroring swaps the ends to keep lo below hi: RightToLeft with 0 to 0.25 gives anchors 0.75 to
// 1.
void SetAnchorsAlong(RectTransform& element, SlideDirection dir, float from, float to) {
    int axis = AxisOf(dir);
    float lo = IsReversed(dir) ? 1 - to : from;
    float hi = IsReversed(dir) ? 1 - from : to;
    Vector2 mn = element.anchorMin(), mx = element.anchorMax();
    Vector2 newMin = mn, newMax = mx;
    (axis == 0 ? newMin.x : newMin.y) = lo;
    (axis == 0 ? newMax.x : newMax.y) = hi;
    if (newMin != mn) element.SetAnchorMin(newMin);
    if (newMax != mx) element.SetAnchorMax(newMax);
}

}  // namespace engine
