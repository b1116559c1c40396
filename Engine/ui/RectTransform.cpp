/*
 * Works out a UI rectangle from its anchors, pivot, anchored position and size, and keeps the
 * inherited local position in step. Rectangles are derived on demand by walking up the parents,
 * while the position is stored, with _writtenLocal and _writtenReference remembering the last
 * write. A local position that differs from _writtenLocal was moved by other code. Most setters
 * therefore absorb such a move, change their field and then write the position, in that order.
 */
#include "Engine/ui/RectTransform.h"

#include "Engine/core/GameObject.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // With the anchors apart, the reference lies at the pivot's fraction between them: anchors 0
    // and 1 with pivot 0.5 give the middle of the parent.
    Vector2 a = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return parent.min() + Mul(parent.size(), a);
}

Rect RectTransform::LocalRect(const Rect& parent) const {
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give a width of 180. Equal
    // anchors leave sizeDelta alone as the size.
    Vector2 size = Mul(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::parentRect() const {
    const Transform* p = parent();
    if (p && p->isRectTransform()) return static_cast<const RectTransform*>(p)->rect();
    return {};
}

Rect RectTransform::rect() const {
    return LocalRect(parentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 lp(localPosition());
    // Measured from the reference of the last write, not the parent's present one, so a resized
    // parent is not mistaken for a move.
    if (lp != _writtenLocal) return lp - _writtenReference;
    return _anchoredPosition;
}

void RectTransform::AbsorbExternalMove() {
    Vector2 lp(localPosition());
    if (lp == _writtenLocal) return;
    _anchoredPosition = lp - _writtenReference;
    _writtenLocal = lp;
}

void RectTransform::WriteLocalPosition(const Rect& parent) {
    Vector2 ref = AnchorReference(parent);
    Vector2 lp = ref + _anchoredPosition;
    // Written only when it moves, so that laying out a still tree marks nothing changed.
    const Vector3 now = localPosition();
    if (now.x != lp.x || now.y != lp.y) SetLocalPosition({lp.x, lp.y, now.z});
    _writtenLocal = lp;
    _writtenReference = ref;
}

Rect RectTransform::LayoutIn(const Rect& parent) {
    AbsorbExternalMove();
    WriteLocalPosition(parent);
    return LocalRect(parent);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    AbsorbExternalMove();
    const bool changed = v != _anchorMin;
    _anchorMin = v;
    WriteLocalPosition(parentRect());
    // A new anchor can resize the rectangle without moving its pivot, and then WriteLocalPosition
    // writes nothing. With pivot 1, moving anchorMin from 0.5 to 0 under anchorMax 0.5 keeps the
    // reference at 0.5.
    if (changed) Touch();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    AbsorbExternalMove();
    const bool changed = v != _anchorMax;
    _anchorMax = v;
    WriteLocalPosition(parentRect());
    if (changed) Touch();
}

void RectTransform::SetPivot(Vector2 v) {
    AbsorbExternalMove();
    const bool changed = v != _pivot;
    _pivot = v;
    WriteLocalPosition(parentRect());
    if (changed) Touch();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Nothing is absorbed here, since the new value replaces whatever an outside move would have
    // given.
    _anchoredPosition = v;
    WriteLocalPosition(parentRect());
}

void RectTransform::SetSizeDelta(Vector2 v) {
    AbsorbExternalMove();
    const bool changed = v != _sizeDelta;
    _sizeDelta = v;
    WriteLocalPosition(parentRect());
    if (changed) Touch();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(_sizeDelta, _pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    AbsorbExternalMove();
    Vector2 d = v - offsetMin();
    _sizeDelta -= d;
    // The pivot takes its share of the move so that offsetMax stays. With size 100, pivot 0.5 and
    // position 0, moving offsetMin from -50 to -30 gives size 80 and position 10, and offsetMax is
    // still 50.
    _anchoredPosition += Mul(d, Vector2::One() - _pivot);
    WriteLocalPosition(parentRect());
    if (d != Vector2{0, 0}) Touch();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    AbsorbExternalMove();
    Vector2 d = v - offsetMax();
    _sizeDelta += d;
    // The mirror case: moving offsetMax from 50 to 70 gives size 120 and position 10, and
    // offsetMin stays at -50.
    _anchoredPosition += Mul(d, _pivot);
    WriteLocalPosition(parentRect());
    if (d != Vector2{0, 0}) Touch();
}

Affine2D RectTransform::localAffine() const {
    return Affine2D::TRS(localPosition(), localRotation(), localScale());
}

Affine2D RectTransform::worldAffine() const {
    // The position from the anchors as they stand now, so a field written directly (by a
    // template) is seen before the next layout.
    Rect pr = parentRect();
    Vector2 lp = AnchorReference(pr) + anchoredPosition();
    Affine2D local = Affine2D::TRS({lp.x, lp.y, 0}, localRotation(), localScale());
    Transform* p = parent();
    if (!p) return local;
    // The parent's map stands on the left because a point passes through the local map first. The
    // recursion ends at a root or at a plain transform, whose matrix is reduced to 2D.
    if (p->isRectTransform()) return static_cast<RectTransform*>(p)->worldAffine() * local;
    return Affine2D::FromMatrix(p->localToWorldMatrix()) * local;
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    Affine2D w = worldAffine();
    Rect r = rect();
    Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3(w.Apply(p[i]));
}

void RectTransform::ForceUpdateRectTransforms() {
    LayoutIn(parentRect());
    // A child that is not a RectTransform stops the walk, so elements below it are not visited.
    for (Transform* child : children())
        if (auto* rc = dynamic_cast<RectTransform*>(child)) rc->ForceUpdateRectTransforms();
}

}  // namespace engine
