/*
 * Keeps a clamped value and mirrors it in the anchors of the fill and the handle. Pointer presses
 * and drags become a fraction along the track, directional moves become a step, and both end in
 * SetValue, which stores the value, places the visuals and then tells the listeners.
 */
#include "Engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "Engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamped(float v) const {
    // std::clamp needs its bounds in order, so a slider with minValue 10 and maxValue 0 is sorted
    // first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float c = Clamped(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (c == _value) return;
    _value = c;
    PlaceVisuals();
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) {
    _value = Clamped(v);
    PlaceVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also holds for an inverted range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

const RectTransform* Slider::Track() const {
    for (const Handle<RectTransform>* h : {&handleRect, &fillRect})
        if (RectTransform* r = h->Get())
            if (auto* p = dynamic_cast<RectTransform*>(r->parent())) return p;
    return rectTransform();
}

void Slider::SetFromPointer(const PointerEventData& p) {
    const RectTransform* track = Track();
    if (!track) return;
    SetNormalizedValue(PositionAlong(*track, p.position, direction));
}

void Slider::PlaceVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) SetAnchorsAlong(*f, direction, 0, t);
    // Both anchors get the same fraction, so the handle is anchored to a point while the fill
    // spans from the start.
    if (RectTransform* h = handleRect.Get()) SetAnchorsAlong(*h, direction, t, t);
}

void Slider::UpdateVisuals(float dt, bool groupsInteractable) {
    Selectable::UpdateVisuals(dt, groupsInteractable);
    // Repeated on each update because the range, direction and rects are public fields that can
    // change without a setter.
    PlaceVisuals();
}

bool Slider::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::InitializePotentialDrag || kind == EventTriggerType::Drag ||
           kind == EventTriggerType::Move || Selectable::HandlesEvent(kind);
}

void Slider::OnEvent(EventTriggerType kind, BaseEventData& data) {
    PointerEventData* p = AsPointerEvent(data);
    switch (kind) {
        case EventTriggerType::PointerDown:
            Selectable::OnEvent(kind, data);
            if (p && p->button == 0 && IsInteractable()) SetFromPointer(*p);
            return;
        case EventTriggerType::InitializePotentialDrag:
            // The value follows the pointer from the first pixel of movement.
            if (p) p->useDragThreshold = false;
            return;
        case EventTriggerType::Drag:
            if (p && p->button == 0 && IsInteractable()) SetFromPointer(*p);
            return;
        case EventTriggerType::Move: {
            auto* axis = dynamic_cast<AxisEventData*>(&data);
            if (!axis || !IsInteractable()) return;
            // A tenth of the range: 0 to 5 moves by 0.5. An inverted range makes the step
            // negative, which SetValue clamps as usual.
            float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
            bool horizontal = AxisOf(direction) == 0;
            int sign = 0;
            if (horizontal && axis->moveDir == MoveDirection::Right) sign = 1;
            if (horizontal && axis->moveDir == MoveDirection::Left) sign = -1;
            if (!horizontal && axis->moveDir == MoveDirection::Up) sign = 1;
            if (!horizontal && axis->moveDir == MoveDirection::Down) sign = -1;
            // In a reversed direction the value grows the other way: Right lowers a RightToLeft
            // slider.
            if (IsReversed(direction)) sign = -sign;
            if (sign != 0) SetValue(_value + sign * step);
            return;
        }
        default:
            Selectable::OnEvent(kind, data);
    }
}

}  // namespace engine
