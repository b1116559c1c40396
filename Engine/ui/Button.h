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

    // Raises onClick when the button is active and interactable; false when it is not.
    bool Press();

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;

    static constexpr auto Fields() { return Selectable::Fields(); }
};

}  // namespace engine
