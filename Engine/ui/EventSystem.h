#pragma once
// Turns the pointer and the keyboard into UI events, once a frame: the pointer is ray-cast
// against the UI's raycast targets, top-most first in draw order; moving onto and off objects
// sends PointerEnter and PointerExit; a press sends PointerDown to the first object up from
// the hit that handles it; a release sends PointerUp to that object and PointerClick when the
// release is over the same click handler the press was over. Dragging past a threshold sends
// BeginDrag, Drag, then Drop and EndDrag. The selected object gets UpdateSelected every frame
// and, from the keyboard, Move (arrows), Submit ("return") and Cancel ("escape").
//
// Only the primary pointer button takes part (touch counts as it). The wheel is not read:
// Scroll events are sent by code, through Send.
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/core/Component.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Reflection.h"
#include "Engine/ui/EventData.h"

namespace engine {

class GameObject;
class InputState;
class UIService;
class World;

class EventSystem : public Component {
public:
    static constexpr std::string_view kTypeName = "EventSystem";
    const char* TypeName() const override { return "EventSystem"; }

    // Screen pixels the pointer moves while pressed before a drag begins.
    int pixelDragThreshold = 10;
    // When false the keyboard sends no Move, Submit or Cancel.
    bool sendNavigationEvents = true;

    // The first enabled event system of the current world (of `world`); null if none.
    static EventSystem* current();
    static EventSystem* Of(World& world);

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    // Sends Deselect to the old selection and Select to the new one.
    void SetSelectedGameObject(GameObject* go);
    // Whether the pointer was over a raycast target of the UI at the last frame's events.
    bool IsPointerOverGameObject() const { return _pointerOverUI; }

    // A press and release on `target` through the same handlers a tap on it would reach:
    // PointerDown, PointerUp, then PointerClick to its click handler. It reaches the target even
    // when other UI covers it, leaves the selection alone, and does nothing for an inactive
    // object. True when a click handler received it (a non-interactable button receives it
    // and ignores it).
    bool Click(GameObject& target);
    bool Click(Component& target);
    // A tap at a screen point: ray-cast as the pointer is, so covering UI takes it. True when
    // a click handler received it.
    bool ClickAt(Vector2 screenPoint);
    // Sends any kind to the first handler up from `target`; returns the object that took it.
    GameObject* Send(GameObject& target, EventTriggerType kind, BaseEventData& data);

    // One frame of pointer and keyboard events (the UI pass calls this).
    void Process(UIService& ui, const InputState& input);

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto Fields() {
        return std::tuple{Field("pixelDragThreshold", &EventSystem::pixelDragThreshold),
                          Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)};
    }

private:
    void UpdateHover(GameObject* over);
    void Press(GameObject* over);
    void Drag(bool moved);
    void Release(GameObject* over);
    void Navigate(const InputState& input);
    // Refreshes the event data's object pointers from the handles kept across frames.
    void SyncPointerData();
    bool SyntheticTap(GameObject& target, Vector2 position);

    PointerEventData _pointer;
    bool _hasPosition = false;
    bool _pressActive = false;
    bool _pointerOverUI = false;
    std::vector<Handle<GameObject>> _hovered;  // the hovered object and its ancestors
    Handle<GameObject> _pointerPress, _clickTarget, _pointerDrag, _selected, _lastPress;
};

}  // namespace engine
