#pragma once
// Base of the UI components that take events: the event system asks each component on an
// object whether it handles a kind, and hands the event to every one that does.
#include "Engine/core/Component.h"
#include "Engine/ui/EventData.h"

namespace engine {

class RectTransform;

class UIComponent : public Component {
public:
    virtual bool HandlesEvent(EventTriggerType) const { return false; }
    virtual void OnEvent(EventTriggerType, BaseEventData&) {}

    // The object's rect transform, or null when it was made with a plain transform.
    RectTransform* rectTransform() const;
};

}  // namespace engine
