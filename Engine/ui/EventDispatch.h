#pragma once
// Delivering a UI event to an object: to every active, enabled UI component on it that
// handles the kind, or to the first object up the parent chain that has such a component.
#include "Engine/ui/EventData.h"

namespace engine {

class GameObject;

bool HasEventHandler(const GameObject& go, EventTriggerType kind);
// The object itself or its nearest ancestor with a handler of this kind; null if none.
GameObject* FindEventHandler(GameObject* from, EventTriggerType kind);
// Sends to the handlers on `go`; false when it has none.
bool SendUIEvent(GameObject* go, EventTriggerType kind, BaseEventData& data);
// Sends to the handlers of FindEventHandler(from, kind) and returns that object.
GameObject* SendUIEventUpwards(GameObject* from, EventTriggerType kind, BaseEventData& data);

}  // namespace engine
