#include "Engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::AddEntry(EventTriggerType kind, Callback<BaseEventData&> listener) {
    Entry e;
    e.eventID = kind;
    e.callback.AddListener(std::move(listener));
    triggers.push_back(std::move(e));
}

bool EventTrigger::HandlesEvent(EventTriggerType kind) const {
    for (auto& e : triggers)
        if (e.eventID == kind) return true;
    return false;
}

void EventTrigger::OnEvent(EventTriggerType kind, BaseEventData& data) {
    // A callback may clear or add entries; the entries of this event are taken first.
    std::vector<TriggerEvent> matching;
    for (auto& e : triggers)
        if (e.eventID == kind) matching.push_back(e.callback);
    for (auto& m : matching)
        m.Invoke(data);
}

}  // namespace engine
