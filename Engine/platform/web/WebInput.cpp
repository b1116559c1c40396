#include "Engine/platform/web/WebInput.h"

#include <algorithm>

#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/ui/EventSystem.h"

namespace engine::web {

void WebInput::Deliver(World& world) {
    InputState& input = world.Get<InputState>();
    // Taken first: a tap may change the scene, and events pushed meanwhile wait for next frame.
    std::vector<Queued> queue = std::move(_queue);
    _queue.clear();
    for (Queued& q : queue) {
        switch (q.kind) {
            case Kind::Pointer:
                DeliverPointer(world, q.pointer);
                break;
            case Kind::Key:
                input.OnKey(q.key.name, q.key.down);
                if (q.key.down) _lastPressTime = q.key.time;
                break;
            case Kind::Text:
                input.OnTextInput(q.text);
                break;
            case Kind::File:
                input.OnFileDropped(q.text);
                break;
        }
    }
}

void WebInput::DeliverPointer(World& world, const WebPointerEvent& e) {
    InputState& input = world.Get<InputState>();
    const bool isPrimary = e.id == _primary;
    switch (e.phase) {
        case PointerPhase::Down:
            if (_primary < 0) {
                _primary = e.id;
                _primaryTouch = e.touch;
                input.OnPointerButton(e.button, true, e.position);
                _lastPressTime = e.time;
            } else if (e.touch && _primaryTouch && !isPrimary) {
                // Another finger: a tap at once where it lands (buttons click on release, but a
                // second thumb must not wait for the first to lift).
                _extraFingers.push_back(e.id);
                _lastPressTime = e.time;
                ++_extraTaps;
                if (EventSystem* events = EventSystem::Of(world)) events->ClickAt(e.position);
            } else if (!e.touch && !_primaryTouch) {
                input.OnPointerButton(e.button, true, e.position);  // another mouse button
                _lastPressTime = e.time;
            }
            break;
        case PointerPhase::Move:
            if (isPrimary) input.OnPointerMove(e.position);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (isPrimary && (e.touch || e.button == 0)) {
                // A cancelled touch (the browser took it for a gesture) lets go off the screen,
                // so that it clicks nothing.
                const Vector2 at = e.phase == PointerPhase::Cancel ? Vector2{-1e6f, -1e6f} : e.position;
                if (e.phase == PointerPhase::Cancel) input.OnPointerMove(at);
                input.OnPointerButton(e.touch ? 0 : e.button, false, at);
                _primary = -1;
            } else if (isPrimary) {
                input.OnPointerButton(e.button, false, e.position);
            } else {
                std::erase(_extraFingers, e.id);
            }
            break;
    }
}

}  // namespace engine::web
