#pragma once
// A one-line (or multi-line) text entry. Selecting it starts editing; while it edits, the
// text the backend's text input delivers is appended, backspace removes the last character,
// return ends the edit (a new line in a multi-line field) and escape restores the text it had
// when the edit began. Ending the edit, or losing the selection, raises onEndEdit.
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/ui/Selectable.h"
#include "Engine/ui/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    static constexpr std::string_view kTypeName = "InputField";
    const char* TypeName() const override { return "InputField"; }

    enum class LineType { SingleLine, MultiLineNewline };
    using OnChangeEvent = UIEvent<const std::string&>;
    using SubmitEvent = UIEvent<const std::string&>;

    OnChangeEvent onValueChanged;
    SubmitEvent onEndEdit;
    // Shows the text; null: the first text below the field that is not the placeholder.
    Handle<Text> textComponent;
    // Shown while the text is empty.
    Handle<Graphic> placeholder;
    // Most characters (code points) the field takes; 0 for no limit.
    int characterLimit = 0;
    bool readOnly = false;
    LineType lineType = LineType::SingleLine;

    const std::string& text() const { return _text; }
    // Raises onValueChanged when the text changes. A text over the limit is cut to it.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void UpdateVisuals(float unscaledDeltaTime, bool groupsInteractable) override;
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;
    void OnDisable() override;

    static constexpr auto Fields() {
        return std::tuple_cat(
            Selectable::Fields(),
            std::tuple{Field("text", &InputField::_text), Field("textComponent", &InputField::textComponent),
                       Field("placeholder", &InputField::placeholder),
                       Field("characterLimit", &InputField::characterLimit),
                       Field("readOnly", &InputField::readOnly), Field("lineType", &InputField::lineType)});
    }

private:
    std::string Limited(std::string s) const;
    // Takes this frame's typing, backspace, return and escape.
    void ProcessKeys();
    Text* Display() const;
    std::string _text;
    std::string _textAtActivation;
    bool _focused = false;
};

}  // namespace engine
