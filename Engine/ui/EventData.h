#pragma once
// The kinds of UI events and the data they carry to their handlers.
#include <string_view>

#include "Engine/core/Math.h"

namespace engine {

class GameObject;

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
};
inline constexpr int kEventTriggerTypeCount = 17;

std::string_view EventTriggerTypeName(EventTriggerType kind);

// What every event carries. Object pointers are valid during the call only.
struct BaseEventData {
    virtual ~BaseEventData() = default;
    // A handler may mark the event as dealt with; the system does not read it.
    bool used = false;
    GameObject* selectedObject = nullptr;
    void Use() { used = true; }
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vector2 screenPosition;
    int depth = 0;  // position in draw order; larger is nearer the viewer
    bool isValid() const { return gameObject != nullptr; }
};

// A pointer's state as the event system saw it this frame (screen pixels, bottom-left origin).
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    int button = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    double clickTime = 0;  // unscaled seconds of the last click
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // Made by code (EventSystem::Click), not by the pointer: widgets leave the selection alone.
    bool programmatic = false;
    GameObject* pointerEnter = nullptr;     // the object the pointer is over
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* rawPointerPress = nullptr;  // the object hit by the press, handler or not
    GameObject* pointerDrag = nullptr;      // the object being dragged
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

enum class MoveDirection { Left, Up, Right, Down, None };

// A keyboard move (the arrow keys) sent to the selected object.
struct AxisEventData : BaseEventData {
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
