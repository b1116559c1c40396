#pragma once
// An on/off widget: a click flips it and raises onValueChanged with the new state; its
// graphic (the checkmark) shows while it is on.
#include <string_view>
#include <tuple>

#include "Engine/ui/Selectable.h"
#include "Engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Toggle";
    const char* TypeName() const override { return "Toggle"; }

    using ToggleEvent = UIEvent<bool>;
    ToggleEvent onValueChanged;
    Handle<Graphic> graphic;

    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void UpdateVisuals(float unscaledDeltaTime, bool groupsInteractable) override;
    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;

    static constexpr auto Fields() {
        return std::tuple_cat(Selectable::Fields(),
                              std::tuple{Field("isOn", &Toggle::_isOn), Field("graphic", &Toggle::graphic)});
    }

private:
    void Flip();
    bool _isOn = true;
};

}  // namespace engine
