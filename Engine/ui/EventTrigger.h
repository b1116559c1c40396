#pragma once
// The pointer-event relay: a list of entries, each an event kind and the callbacks that run
// when an event of that kind reaches the object. It takes only the kinds it has entries for,
// so a relay does not keep events from the widgets on the same object or above it.
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/ui/UIComponent.h"
#include "Engine/ui/UIEvent.h"

namespace engine {

class EventTrigger : public UIComponent {
public:
    static constexpr std::string_view kTypeName = "EventTrigger";
    const char* TypeName() const override { return "EventTrigger"; }

    // Pointer kinds receive a PointerEventData, Move an AxisEventData (see AsPointerEvent).
    using TriggerEvent = UIEvent<BaseEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };
    std::vector<Entry> triggers;

    // Appends an entry of this kind with one listener.
    void AddEntry(EventTriggerType kind, Callback<BaseEventData&> listener);

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnEvent(EventTriggerType kind, BaseEventData& data) override;

    static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace engine
