/*
 * Holds an on/off state and shows it through the graphic's fade alpha. Clicks and submits go
 * through Flip, which checks interactability, while code calling the setters is not held to that
 * check.
 */
#include "Engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    if (Graphic* g = graphic.Get()) g->SetFadeAlpha(_isOn ? 1.0f : 0.0f);
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    if (Graphic* g = graphic.Get()) g->SetFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::Flip() {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::UpdateVisuals(float dt, bool groupsInteractable) {
    Selectable::UpdateVisuals(dt, groupsInteractable);
    // Reapplied on each update, so a graphic assigned later or a state set without a setter still
    // shows correctly.
    if (Graphic* g = graphic.Get()) g->SetFadeAlpha(_isOn ? 1.0f : 0.0f);
}

bool Toggle::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::PointerClick || kind == EventTriggerType::Submit ||
           Selectable::HandlesEvent(kind);
}

void Toggle::OnEvent(EventTriggerType kind, BaseEventData& data) {
    if (kind == EventTriggerType::PointerClick) {
        PointerEventData* p = AsPointerEvent(data);
        // Only button 0 flips, but a click without pointer data counts too.
        if (!p || p->button == 0) Flip();
        return;
    }
    if (kind == EventTriggerType::Submit) {
        Flip();
        return;
    }
    Selectable::OnEvent(kind, data);
}

}  // namespace engine
