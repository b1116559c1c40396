#pragma once
// A widget that raises onClick when it is pressed and released under the pointer (or submitted
// from the keyboard while selected), as long as it is interactable.
#include <string_view>

#include "Engine/ui/Selectable.h"
#include "Engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Button";
    const char* TypeName() const override { return "Button"; }

    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent onClick;
    // Set by owners that act on the pointer's press themselves (a rhythm action is judged when
    // the finger goes down): a real pointer's release click is then not raised again. Clicks
    // made by code and keyboard submits still are.
    bool ignorePointerClicks = false;

    // Raises onClick when the button is active and interactable; false when it is not.
    bool Press();

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;

    static constexpr auto Fields() { return Selectable::Fields(); }
};

}  // namespace engine
