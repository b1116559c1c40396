#pragma once
// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle.
//
// The anchors (0..1 across the parent rect) pick a reference point or area in the parent;
// anchoredPosition moves the pivot from that reference; sizeDelta is the size beyond the
// anchor area. The element's own local space has its origin at its pivot, so
// rect() = (-pivot * size, size). Under a canvas, the local space of the root is the scaled
// screen and every element's world space is screen pixels.
//
// The inherited local position is kept equal to "anchor reference + anchoredPosition". When
// other code moves the transform (SetLocalPosition, SetPosition, a tween, a reparenting), the
// next read or layout takes that move into anchoredPosition, so both views stay one.
#include <array>
#include <string_view>
#include <tuple>

#include "Engine/core/Reflection.h"
#include "Engine/core/Transform.h"
#include "Engine/ui/Rect.h"
#include "Engine/ui/UiParts.h"

namespace engine {

class RectTransform : public Transform {
public:
    static constexpr std::string_view kTypeName = "RectTransform";
    const char* TypeName() const override { return "RectTransform"; }

    RectTransform() { MarkRectTransform(); }

    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return _pivot; }
    // The anchored position stays, so the rectangle moves around the pivot point.
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // Offsets of the rectangle's corners from the anchor corners; setting one keeps the other.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in the element's own local space (origin at the pivot).
    Rect rect() const;
    // The parent's rectangle in the parent's local space; empty at the origin for a root.
    Rect parentRect() const;
    // Corners bottom-left, top-left, top-right, bottom-right in world space (screen pixels
    // under a canvas).
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    // The map from the element's local space to world space, computed now.
    Affine2D worldAffine() const;
    // Brings the inherited local positions of this element and its descendants up to date
    // (the UI's per-frame layout does this for everything under an active canvas).
    void ForceUpdateRectTransforms();

    // Layout step used by the UI pass: places the element in `parent` (the parent's rect in the
    // parent's local space), updates the local position, and returns the element's own rect.
    Rect LayoutIn(const Rect& parent);
    // The map from local space to the parent's space, with the local position as it stands.
    Affine2D localAffine() const;
    // The UI components on this object, kept up to date on each call.
    const UiParts& uiParts() const {
        _uiParts.Refresh(*gameObject());
        return _uiParts;
    }

    static constexpr auto Fields() {
        return std::tuple{Field("anchorMin", &RectTransform::_anchorMin),
                          Field("anchorMax", &RectTransform::_anchorMax),
                          Field("pivot", &RectTransform::_pivot),
                          Field("anchoredPosition", &RectTransform::_anchoredPosition),
                          Field("sizeDelta", &RectTransform::_sizeDelta)};
    }

private:
    // Takes a move made through the plain transform calls into anchoredPosition.
    void AbsorbExternalMove();
    // Writes local position = reference + anchoredPosition for the given parent rect.
    void WriteLocalPosition(const Rect& parent);
    Vector2 AnchorReference(const Rect& parent) const;
    Rect LocalRect(const Rect& parent) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
    // The local position this class last wrote and the anchor reference it used then.
    Vector2 _writtenLocal{0, 0};
    Vector2 _writtenReference{0, 0};
    mutable UiParts _uiParts;
};

}  // namespace engine
