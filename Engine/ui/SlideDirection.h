#pragma once
// The direction in which a slider or a scrollbar grows, and the geometry both share: where a
// screen point falls along a track, and placing a fill or handle along it by its anchors.
#include "Engine/core/Math.h"

namespace engine {

class RectTransform;

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline int AxisOf(SlideDirection d) {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
inline bool IsReversed(SlideDirection d) {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

// Where a screen point lies along the track's rectangle: 0 at its start, 1 at its end, not
// clamped. Zero for a track of no length.
float PositionAlong(const RectTransform& track, Vector2 screenPoint, SlideDirection dir);
// Sets the element's anchors on the direction's axis to [from, to] (0..1 from the start of
// the direction), leaving the other axis as it is.
void SetAnchorsAlong(RectTransform& element, SlideDirection dir, float from, float to);

}  // namespace engine
