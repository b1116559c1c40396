/*
 * Turns a value from 0 to 1 into the handle's anchors, and pointer positions back into a value. A
 * left press or drag goes through SetFromPointer to SetValue, which snaps, places the handle and
 * then raises onValueChanged. UpdateVisuals places the handle again, so direct writes to size or
 * direction show without a setter.
 */
#include "Engine/ui/Scrollbar.h"

#include <cmath>

#include "Engine/ui/RectTransform.h"

namespace engine {

float Scrollbar::Snapped(float v) const {
    v = Mathf::Clamp01(v);
    // Five steps have four gaps, so 0.6 becomes round(2.4) / 4 = 0.5. The test also keeps a single
    // step from dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void Scrollbar::SetValue(float v) {
    float s = Snapped(v);
    if (s == _value) return;
    _value = s;
    PlaceHandle();
    onValueChanged.Invoke(_value);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    _value = Snapped(v);
    PlaceHandle();
}

void Scrollbar::PlaceHandle() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    float s = Mathf::Clamp01(size);
    // The handle travels only over the track it does not cover: size 0.2 and value 0.5 give
    // anchors 0.4 to 0.6.
    float from = _value * (1 - s);
    SetAnchorsAlong(*h, direction, from, from + s);
}

void Scrollbar::SetFromPointer(const PointerEventData& p) {
    RectTransform* h = handleRect.Get();
    const RectTransform* track = h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
    if (!track) track = rectTransform();
    if (!track) return;
    // The handle's centre follows the pointer.
    float s = Mathf::Clamp01(size);
    float t = PositionAlong(*track, p.position, direction);
    // The inverse of PlaceHandle: a pointer at 0.5 with size 0.2 gives (0.5 - 0.1) / 0.8 = 0.5. A
    // handle filling the track has no travel, so the value is 0 and the division is avoided.
    // SetValue clamps results beyond the ends.
    SetValue(s >= 1 ? 0 : (t - s * 0.5f) / (1 - s));
}

void Scrollbar::UpdateVisuals(float dt, bool groupsInteractable) {
    Selectable::UpdateVisuals(dt, groupsInteractable);
    PlaceHandle();
}

bool Scrollbar::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::InitializePotentialDrag || kind == EventTriggerType::BeginDrag ||
           kind == EventTriggerType::Drag || Selectable::HandlesEvent(kind);
}

void Scrollbar::OnEvent(EventTriggerType kind, BaseEventData& data) {
    PointerEventData* p = AsPointerEvent(data);
    switch (kind) {
        case EventTriggerType::PointerDown:
            Selectable::OnEvent(kind, data);
            if (p && p->button == 0 && IsInteractable()) SetFromPointer(*p);
            return;
        case EventTriggerType::InitializePotentialDrag:
            if (p) p->useDragThreshold = false;
            return;
        case EventTriggerType::BeginDrag:
        case EventTriggerType::Drag:
            if (p && p->button == 0 && IsInteractable()) SetFromPointer(*p);
            return;
        default:
            Selectable::OnEvent(kind, data);
    }
}

}  // namespace engine
