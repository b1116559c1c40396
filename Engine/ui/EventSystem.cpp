/*
 * Turns each frame's mouse and key state into UI events and keeps the hover, press, drag and
 * selection state between frames. Process raycasts at the pointer, then runs hover, press, drag,
 * release and navigation in that order, so each step sees what the earlier ones changed. Objects
 * remembered across frames are held by handle, because any handler may destroy them. Clicks made
 * by code take a separate path, SyntheticTap, which uses its own event data and leaves the real
 * pointer's state alone.
 */
#include "Engine/ui/EventSystem.h"

#include <algorithm>

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/ui/EventDispatch.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/UIService.h"

namespace engine {

namespace {
// Two presses on the same object closer than this count as a double click.
constexpr double kMultiClickSeconds = 0.3;

// Lists the object first and the root last; a null object gives an empty chain.
std::vector<GameObject*> ChainOf(GameObject* go) {
    std::vector<GameObject*> chain;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    return chain;
}
}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? Of(*w) : nullptr;
}

EventSystem* EventSystem::Of(World& world) {
    UIService* ui = world.Find<UIService>();
    return ui ? ui->eventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    world().Get<UIService>().AddEventSystem(this);
}

void EventSystem::OnDisable() {
    if (auto* ui = world().Find<UIService>()) ui->RemoveEventSystem(this);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (go == _selected.Get()) return;
    BaseEventData data;
    GameObject* old = _selected.Get();
    // Changed before any event goes out, so a Deselect handler already sees the new selection.
    // Both events carry the new object in selectedObject, which is null when the selection is
    // cleared.
    _selected = go;
    data.selectedObject = go;
    if (old) SendUIEvent(old, EventTriggerType::Deselect, data);
    // A Deselect handler may have selected something else; that nested call sent its own Select,
    // so this one is dropped.
    if (go && _selected.Get() == go) SendUIEvent(go, EventTriggerType::Select, data);
}

// Copies the handles into the raw pointers that handlers see, so a destroyed object shows as null.
// Needed after a handle changes and before events are sent in a later frame.
void EventSystem::SyncPointerData() {
    _pointer.pointerPress = _pointerPress.Get();
    _pointer.pointerDrag = _pointerDrag.Get();
    _pointer.selectedObject = _selected.Get();
}

void EventSystem::Process(UIService& ui, const InputState& input) {
    Vector2 pos = input.mousePosition();
    // The first frame has no earlier position to compare with, so it counts as no movement.
    _pointer.delta = _hasPosition ? pos - _pointer.position : Vector2{};
    _pointer.position = pos;
    _hasPosition = true;
    _pointer.button = 0;
    _pointer.programmatic = false;
    _pointer.scrollDelta = {};

    RaycastResult hit = ui.RaycastTop(pos);
    _pointer.pointerCurrentRaycast = hit;
    GameObject* over = hit.gameObject;
    _pointerOverUI = over != nullptr;

    UpdateHover(over);
    bool down = input.GetMouseButtonDown(0), up = input.GetMouseButtonUp(0);
    if (down) Press(over);
    // A press and release within one frame is a tap: no drag in between.
    if (_pressActive && !(down && up)) Drag(_pointer.delta != Vector2{});
    // A button-up without a press seen by this system is ignored.
    if (up && _pressActive) Release(over);
    Navigate(input);
}

// Keeps the whole parent chain hovered, not just the top object. Moving from A to its sibling B
// under a panel P sends an exit to A and an enter to B; P is in both chains and gets neither.
void EventSystem::UpdateHover(GameObject* over) {
    std::vector<GameObject*> now = ChainOf(over);
    auto inNow = [&](GameObject* g) { return std::find(now.begin(), now.end(), g) != now.end(); };
    // Exits first, deepest first; then enters, deepest first.
    std::vector<Handle<GameObject>> old = std::move(_hovered);
    _hovered.clear();
    _pointer.pointerEnter = over;
    for (auto& h : old)
        if (GameObject* g = h.Get(); g && !inNow(g)) SendUIEvent(g, EventTriggerType::PointerExit, _pointer);
    for (GameObject* g : now) {
        bool wasHovered =
            std::any_of(old.begin(), old.end(), [&](const Handle<GameObject>& h) { return h.Get() == g; });
        if (!wasHovered) SendUIEvent(g, EventTriggerType::PointerEnter, _pointer);
    }
    // Stored after the events, leaving out objects that a handler has destroyed.
    for (GameObject* g : now)
        if (g->IsAlive()) _hovered.emplace_back(g);
}

// Also runs with a null object: a press on empty space clears the selection, finds no handlers and
// still counts as active until release.
void EventSystem::Press(GameObject* over) {
    _pressActive = true;
    _pointer.pressPosition = _pointer.position;
    _pointer.pointerPressRaycast = _pointer.pointerCurrentRaycast;
    _pointer.eligibleForClick = true;
    _pointer.dragging = false;
    _pointer.useDragThreshold = true;
    _pointer.rawPointerPress = over;
    SyncPointerData();

    // Pressing anything that cannot be selected clears the selection.
    if (FindEventHandler(over, EventTriggerType::Select) != _selected.Get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = SendUIEventUpwards(over, EventTriggerType::PointerDown, _pointer);
    GameObject* click = FindEventHandler(over, EventTriggerType::PointerClick);
    // With no PointerDown handler, the click handler stands in as the pressed object and so gets
    // the PointerUp.
    if (!pressed) pressed = click;
    // Remembers the handler rather than the object hit, so pressing one child of a button and
    // releasing over another still clicks it.
    _clickTarget = click;

    double now = world().time().unscaledTime;
    // Measured from press to press on the same object. Presses at 10.0 and 10.2 seconds count 1
    // and 2; a third at 10.6 is 0.4 later and starts again at 1.
    if (pressed && pressed == _lastPress.Get() && now - _pointer.clickTime < kMultiClickSeconds)
        ++_pointer.clickCount;
    else
        _pointer.clickCount = 1;
    _pointer.clickTime = now;
    _lastPress = pressed;
    _pointerPress = pressed;

    _pointerDrag = FindEventHandler(over, EventTriggerType::Drag);
    SyncPointerData();
    // This comes after useDragThreshold was reset, so a handler can turn the threshold off for
    // this press.
    if (GameObject* d = _pointerDrag.Get())
        SendUIEvent(d, EventTriggerType::InitializePotentialDrag, _pointer);
}

void EventSystem::Drag(bool moved) {
    GameObject* drag = _pointerDrag.Get();
    if (!drag) return;
    SyncPointerData();
    if (!_pointer.dragging) {
        Vector2 d = _pointer.position - _pointer.pressPosition;
        // Distance is taken from the press position, not from the last frame. With a threshold of
        // 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 pixels away.
        bool far = d.Magnitude() >= static_cast<float>(pixelDragThreshold);
        if (!moved || (_pointer.useDragThreshold && !far)) return;
        _pointer.dragging = true;
        SendUIEvent(drag, EventTriggerType::BeginDrag, _pointer);
        // Dragging something other than what took the press cancels that press's click.
        if (GameObject* pressed = _pointerPress.Get(); pressed && pressed != drag) {
            // The pressed object gets its PointerUp now, and the handle is cleared so that Release
            // does not send a second one. When the dragged object is also the pressed one, the
            // click stays eligible.
            SendUIEvent(pressed, EventTriggerType::PointerUp, _pointer);
            _pointer.eligibleForClick = false;
            _pointerPress.Reset();
            SyncPointerData();
        }
    }
    // The frame that begins a drag also sends its first Drag. The handle is read again because a
    // BeginDrag handler may have destroyed the object.
    if (moved && _pointerDrag.Get()) SendUIEvent(_pointerDrag.Get(), EventTriggerType::Drag, _pointer);
}

// Sends PointerUp, then PointerClick, then Drop to what lies under the pointer, and EndDrag last
// to the dragged object. The press state is cleared only afterwards, so these handlers can still
// read it.
void EventSystem::Release(GameObject* over) {
    SyncPointerData();
    _pressActive = false;
    if (GameObject* pressed = _pointerPress.Get())
        SendUIEvent(pressed, EventTriggerType::PointerUp, _pointer);
    GameObject* click = FindEventHandler(over, EventTriggerType::PointerClick);
    // The click needs the same handler at release as at press, so sliding off a button before
    // letting go cancels it.
    if (_pointer.eligibleForClick && click && click == _clickTarget.Get())
        SendUIEvent(click, EventTriggerType::PointerClick, _pointer);
    if (_pointer.dragging) {
        SendUIEventUpwards(over, EventTriggerType::Drop, _pointer);
        if (GameObject* d = _pointerDrag.Get()) SendUIEvent(d, EventTriggerType::EndDrag, _pointer);
    }
    _pointer.eligibleForClick = false;
    _pointer.dragging = false;
    _pointerPress.Reset();
    _clickTarget.Reset();
    _pointerDrag.Reset();
    _pointer.rawPointerPress = nullptr;
    SyncPointerData();
}

void EventSystem::Navigate(const InputState& input) {
    GameObject* sel = _selected.Get();
    if (!sel) return;
    BaseEventData base;
    base.selectedObject = sel;
    // Sent every frame while something is selected, even with sendNavigationEvents off.
    SendUIEvent(sel, EventTriggerType::UpdateSelected, base);
    // If that handler moved the selection, this frame's keys are not sent to the old object.
    if (!sendNavigationEvents || _selected.Get() != sel) return;
    struct Arrow {
        const char* key;
        MoveDirection dir;
        Vector2 v;
    };
    static constexpr Arrow kArrows[] = {{"left", MoveDirection::Left, {-1, 0}},
                                        {"right", MoveDirection::Right, {1, 0}},
                                        {"up", MoveDirection::Up, {0, 1}},
                                        {"down", MoveDirection::Down, {0, -1}}};
    for (const Arrow& a : kArrows)
        if (input.GetKeyDown(a.key)) {
            // Each arrow gets its own data, so two arrows pressed in one frame send two separate
            // Moves.
            AxisEventData axis;
            axis.selectedObject = sel;
            axis.moveDir = a.dir;
            axis.moveVector = a.v;
            SendUIEvent(sel, EventTriggerType::Move, axis);
        }
    if (input.GetKeyDown("return")) SendUIEvent(sel, EventTriggerType::Submit, base);
    if (input.GetKeyDown("escape")) SendUIEvent(sel, EventTriggerType::Cancel, base);
}

// Sends a press, release and click to the target or its nearest handling ancestors, without a hit
// test. True means a click handler was reached, not that it acted: a Button that is not
// interactable still gives true.
bool EventSystem::SyntheticTap(GameObject& target, Vector2 position) {
    if (!target.IsAlive() || !target.activeInHierarchy()) return false;
    PointerEventData d;
    d.programmatic = true;
    d.position = d.pressPosition = position;
    d.eligibleForClick = true;
    d.clickCount = 1;
    d.rawPointerPress = &target;
    d.pointerEnter = &target;
    d.selectedObject = _selected.Get();
    GameObject* pressed = SendUIEventUpwards(&target, EventTriggerType::PointerDown, d);
    // Looked up after PointerDown, whose handlers may have changed who takes the click.
    GameObject* click = FindEventHandler(&target, EventTriggerType::PointerClick);
    d.pointerPress = pressed ? pressed : click;
    if (d.pointerPress) SendUIEvent(d.pointerPress, EventTriggerType::PointerUp, d);
    // With no click handler the result is false, though PointerDown and PointerUp may already have
    // been sent.
    if (!click || !click->IsAlive()) return false;
    SendUIEvent(click, EventTriggerType::PointerClick, d);
    return true;
}

bool EventSystem::Click(GameObject& target) {
    Vector2 centre;
    // Only a RectTransform gives a centre to report; the position does not affect which object is
    // clicked.
    if (auto* rt = dynamic_cast<RectTransform*>(target.transform()))
        centre = rt->worldAffine().Apply(rt->rect().center());
    return SyntheticTap(target, centre);
}

bool EventSystem::Click(Component& target) {
    return target.gameObject() && Click(*target.gameObject());
}

bool EventSystem::ClickAt(Vector2 screenPoint) {
    UIService* ui = world().Find<UIService>();
    if (!ui) return false;
    // Lays out first, so the raycast tests current rects. Unlike Click, this reaches only the
    // topmost object at the point.
    ui->Rebuild();
    RaycastResult hit = ui->RaycastTop(screenPoint);
    return hit.gameObject && SyntheticTap(*hit.gameObject, screenPoint);
}

GameObject* EventSystem::Send(GameObject& target, EventTriggerType kind, BaseEventData& data) {
    return SendUIEventUpwards(&target, kind, data);
}

}  // namespace engine
