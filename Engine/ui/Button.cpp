/*
 * Turns pointer clicks and submits into onClick by way of Press, and leaves other events to
 * Selectable.
 */
#include "Engine/ui/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

bool Button::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::PointerClick || kind == EventTriggerType::Submit ||
           Selectable::HandlesEvent(kind);
}

void Button::OnEvent(EventTriggerType kind, BaseEventData& data) {
    if (kind == EventTriggerType::PointerClick) {
        PointerEventData* p = AsPointerEvent(data);
        if (p && ignorePointerClicks && !p->programmatic) return;
        // Data that AsPointerEvent gives no pointer for still presses; a pointer click must come
        // from button 0.
        if (!p || p->button == 0) Press();
        return;
    }
    if (kind == EventTriggerType::Submit) {
        Press();
        return;
    }
    Selectable::OnEvent(kind, data);
}

}  // namespace engine
