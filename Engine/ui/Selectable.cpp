/*
 * Keeps pointer and selection flags from events, derives one state from them and fades the
 * graphic's tint towards that state's colour. Events change only the flags; the colour follows
 * when UpdateVisuals next runs. Select asks the event system for the selection, while
 * _hasSelection changes when the Select and Deselect events arrive. A subclass that overrides
 * OnEvent has to pass these kinds on, or the flags go stale.
 */
#include "Engine/ui/Selectable.h"

#include "Engine/core/GameObject.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/RectTransform.h"

namespace engine {

PointerEventData* AsPointerEvent(BaseEventData& data) {
    return dynamic_cast<PointerEventData*>(&data);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupStateOf(*gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    return StateGiven(IsInteractable());
}

// The order of the tests is the priority: a selected widget being held shows Pressed, and a
// selected one under the pointer shows Selected, not Highlighted.
Selectable::SelectionState Selectable::StateGiven(bool interactableNow) const {
    if (!interactableNow) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

EventSystem* Selectable::eventSystem() const {
    return EventSystem::Of(world());
}

void Selectable::Select() {
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(gameObject());
}

Graphic* Selectable::stateGraphic() const {
    // An explicit target wins, then the first live graphic in the object's UiParts, then a
    // component lookup.
    if (Graphic* g = targetGraphic.Get()) return g;
    if (RectTransform* rt = rectTransform())
        for (Graphic* g : rt->uiParts().graphics())
            if (g->IsAlive()) return g;
    return gameObject()->GetComponent<Graphic>();
}

Color Selectable::StateColor(SelectionState s) const {
    Color c = colors.normalColor;
    switch (s) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // Alpha is scaled along with the colour and nothing is clamped here: a multiplier of 2 turns
    // an alpha of 0.502 into 1.004.
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::UpdateVisuals(float dt, bool groupsInteractable) {
    Graphic* g = stateGraphic();
    if (!g || transition != Transition::ColorTint) return;
    // The caller supplies the groups' answer, which spares the lookup that IsInteractable makes.
    Color target = StateColor(StateGiven(interactable && isActiveAndEnabled() && groupsInteractable));
    if (!_tintStarted) {
        // The first frame shows the state at once rather than fading in from white.
        _tintStarted = true;
        _tintFrom = _tintTo = target;
        _tintElapsed = colors.fadeDuration;
    } else if (target != _tintTo) {
        // Starting from the tint now on the graphic lets a state change in mid-fade continue
        // without a jump.
        _tintFrom = g->tint();
        _tintTo = target;
        _tintElapsed = 0;
    }
    _tintElapsed += dt;
    // With a duration of 0.1, 0.05 seconds give t = 0.5. A duration of zero goes straight to the
    // target and avoids dividing by zero.
    float t = colors.fadeDuration > 0 ? _tintElapsed / colors.fadeDuration : 1.0f;
    g->SetTint(Color::Lerp(_tintFrom, _tintTo, t));
}

bool Selectable::HandlesEvent(EventTriggerType kind) const {
    switch (kind) {
        case EventTriggerType::PointerEnter:
        case EventTriggerType::PointerExit:
        case EventTriggerType::PointerDown:
        case EventTriggerType::PointerUp:
        case EventTriggerType::Select:
        case EventTriggerType::Deselect:
            return true;
        default:
            return false;
    }
}

void Selectable::OnEvent(EventTriggerType kind, BaseEventData& data) {
    PointerEventData* p = AsPointerEvent(data);
    switch (kind) {
        case EventTriggerType::PointerEnter:
            _pointerInside = true;
            break;
        case EventTriggerType::PointerExit:
            _pointerInside = false;
            break;
        case EventTriggerType::PointerDown:
            // Only button 0 counts as a press. An event without pointer data passes this test and
            // is treated as one.
            if (p && p->button != 0) break;
            // A click made by code (a keyboard shortcut) leaves the selection where it was.
            if (IsInteractable() && !(p && p->programmatic)) Select();
            // Set even when the widget is not interactable; StateGiven tests Disabled first, so
            // the press does not show.
            _pointerDown = true;
            break;
        case EventTriggerType::PointerUp:
            if (p && p->button != 0) break;
            _pointerDown = false;
            break;
        case EventTriggerType::Select:
            _hasSelection = true;
            break;
        case EventTriggerType::Deselect:
            _hasSelection = false;
            break;
        default:
            break;
    }
}

// Clears what the exit, release and deselect events would have cleared, so the widget does not
// come back looking hovered, pressed or selected.
void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
}

}  // namespace engine
