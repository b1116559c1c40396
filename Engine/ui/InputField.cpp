/*
 * Holds an editable string and turns a frame's typing into changes to it. Select or PointerDown
 * begins an edit, UpdateSelected events feed it keys, and return, escape, Deselect or disabling
 * ends it. Typed changes go through SetText, which applies the limit and raises onValueChanged
 * only for a real difference. The visible Text is not touched there; UpdateVisuals copies the
 * string into it later.
 */
#include "Engine/ui/InputField.h"

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/ui/Text.h"
#include "Engine/ui/Utf8.h"

namespace engine {

std::string InputField::Limited(std::string s) const {
    // The positive test comes first, so a negative limit means no limit instead of turning into a
    // huge size_t.
    if (characterLimit > 0 && utf8::Length(s) > static_cast<size_t>(characterLimit))
        s = std::string(utf8::Prefix(s, static_cast<size_t>(characterLimit)));
    return s;
}

void InputField::SetText(std::string t) {
    t = Limited(std::move(t));
    // Compared after the cut, so typing into a full field raises nothing: with a limit of 3,
    // "abcd" is cut back to "abc" and returns here.
    if (t == _text) return;
    _text = std::move(t);
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string t) {
    _text = Limited(std::move(t));
}

void InputField::ActivateInputField() {
    // A second call during an edit must not overwrite _textAtActivation, or escape would restore
    // half-edited text.
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _textAtActivation = _text;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that deactivates or disables the field does not
    // raise onEndEdit again.
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::ProcessKeys() {
    if (!_focused || readOnly) return;
    const InputState& in = world().Get<InputState>();
    if (in.GetKeyDown("escape")) {
        // The old text goes back first, so onEndEdit receives the restored string. Anything typed
        // in the same frame is dropped.
        SetText(_textAtActivation);
        DeactivateInputField();
        return;
    }
    std::string t = _text;
    // Backspace acts before this frame's characters, so both together replace the last character.
    if (in.GetKeyDown("backspace")) utf8::PopBack(t);
    // Control characters (tabs, newlines, delete) never enter the text from typing.
    for (char c : in.textInput())
        if (auto u = static_cast<unsigned char>(c); u >= 0x20 && u != 0x7F) t += c;
    bool enter = in.GetKeyDown("return") || in.GetKeyDown("keypad enter");
    if (enter && lineType == LineType::MultiLineNewline) t += '\n';
    SetText(std::move(t));
    if (enter && lineType == LineType::SingleLine) DeactivateInputField();
}

Text* InputField::Display() const {
    if (Text* t = textComponent.Get()) return t;
    Graphic* ph = placeholder.Get();
    for (Text* t : gameObject()->GetComponentsInChildren<Text>(true))
        if (t->gameObject() != gameObject() && t != ph) return t;
    return nullptr;
}

void InputField::UpdateVisuals(float dt, bool groupsInteractable) {
    Selectable::UpdateVisuals(dt, groupsInteractable);
    if (Text* t = Display(); t && t->text != _text) t->text = _text;
    if (Graphic* ph = placeholder.Get()) ph->SetFadeAlpha(_text.empty() ? 1.0f : 0.0f);
}

bool InputField::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::UpdateSelected || Selectable::HandlesEvent(kind);
}

void InputField::OnEvent(EventTriggerType kind, BaseEventData& data) {
    switch (kind) {
        case EventTriggerType::Select:
        case EventTriggerType::PointerDown:
            // A press edits the field again when it kept the selection after its last edit.
            Selectable::OnEvent(kind, data);
            ActivateInputField();
            return;
        case EventTriggerType::Deselect:
            Selectable::OnEvent(kind, data);
            DeactivateInputField();
            return;
        case EventTriggerType::UpdateSelected:
            ProcessKeys();
            return;
        default:
            Selectable::OnEvent(kind, data);
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
