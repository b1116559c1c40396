/*
 * Turns the host's pointer, finger, key and text events into state the game can poll. Held
 * buttons, keys and fingers persist between frames, while presses, releases, typed text and
 * dropped files collect until BeginFrame clears them. So BeginFrame has to run before a frame's
 * events are delivered, or it wipes them before the game reads them. The Input functions at the
 * end read the current world's InputState, and answer false or a default vector when no world is
 * current.
 */
#include "Engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "Engine/core/World.h"

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char may hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

void InputState::BeginFrame(double now) {
    _frameTime = now;
    BeginFrame();
}

// Leaves the held state alone, so a key kept down over three frames counts as held in each but as
// newly down only in the first.
void InputState::BeginFrame() {
    _presses.clear();
    _down.fill(false);
    _up.fill(false);
    _keysDown.clear();
    _keysUp.clear();
    _text.clear();
    _focusLost = false;
    _dropped.clear();
}

void InputState::OnFocusChanged(bool focused) {
    // Latched until the next BeginFrame, so losing and regaining focus within one frame still
    // shows.
    if (_focused && !focused) _focusLost = true;
    _focused = focused;
}

void InputState::OnFileDropped(std::string path) {
    _dropped.push_back(std::move(path));
}

void InputState::OnPointerMove(Vector2 p) {
    _pointer = p;
}

void InputState::OnPointerButton(int button, bool down, Vector2 p, double time) {
    _pointer = p;
    if (!Valid(button)) return;
    if (down && !_held[button]) {
        _down[button] = true;
        _presses.push_back({PressEvent::Source::Mouse, button, {}, p, Stamp(time)});
    }
    // A press and release in one frame set both flags, so a quick click is seen though the button
    // ends up not held.
    if (!down && _held[button]) _up[button] = true;
    _held[button] = down;
}

void InputState::OnFinger(int64_t finger, bool down, Vector2 p, double time) {
    const bool held = _fingersHeld.count(finger) > 0;
    if (down && !held) {
        _fingersHeld.insert(finger);
        _presses.push_back({PressEvent::Source::Finger, finger, {}, p, Stamp(time)});
        // The first finger down also drives the pointer and button 0. If fingers 7 and 9 land and
        // 7 lifts, button 0 goes up and 9 does not take over; the next new touch does.
        if (!_fingerPoints) {
            _fingerPoints = true;
            _pointingFinger = finger;
            _pointer = p;
            if (!_held[0]) _down[0] = true;
            _held[0] = true;
        }
    } else if (!down && held) {
        _fingersHeld.erase(finger);
        if (_fingerPoints && finger == _pointingFinger) {
            _fingerPoints = false;
            _pointer = p;
            if (_held[0]) _up[0] = true;
            _held[0] = false;
        }
    }
}

void InputState::OnFingerMove(int64_t finger, Vector2 p) {
    if (_fingerPoints && finger == _pointingFinger) _pointer = p;
}

double InputState::KeyDownTime(std::string_view name) const {
    const std::string k = Lower(name);
    // Searches newest first, so a key pressed twice this frame gives its later time.
    for (auto it = _presses.rbegin(); it != _presses.rend(); ++it)
        if (it->source == PressEvent::Source::Key && it->key == k) return it->time;
    return kNoTime;
}

void InputState::OnKey(std::string_view name, bool down, double time) {
    std::string k = Lower(name);
    bool held = _keysHeld.count(k) > 0;
    // Repeated downs for a held key are ignored, so key repeat adds no presses.
    if (down && !held) {
        _presses.push_back({PressEvent::Source::Key, 0, k, {}, Stamp(time)});
        _keysHeld.insert(k);
        _keysDown.insert(k);
    } else if (!down && held) {
        _keysHeld.erase(k);
        _keysUp.insert(k);
    }
}

void InputState::OnTextInput(std::string_view utf8) {
    _text += utf8;
}

// Most frames have no key change, so the name is lowered only when there is a set to look in.
bool InputState::GetKey(std::string_view name) const {
    return !_keysHeld.empty() && _keysHeld.count(Lower(name)) > 0;
}
bool InputState::GetKeyDown(std::string_view name) const {
    return !_keysDown.empty() && _keysDown.count(Lower(name)) > 0;
}
bool InputState::GetKeyUp(std::string_view name) const {
    return !_keysUp.empty() && _keysUp.count(Lower(name)) > 0;
}

namespace Input {
namespace {
const InputState* State() {
    World* w = World::Current();
    // Get creates the service if it is absent, so only a missing world gives null.
    return w ? &w->Get<InputState>() : nullptr;
}
}  // namespace
bool GetMouseButton(int b) {
    const InputState* s = State();
    return s && s->GetMouseButton(b);
}
bool GetMouseButtonDown(int b) {
    const InputState* s = State();
    return s && s->GetMouseButtonDown(b);
}
bool GetMouseButtonUp(int b) {
    const InputState* s = State();
    return s && s->GetMouseButtonUp(b);
}
Vector3 mousePosition() {
    const InputState* s = State();
    return s ? Vector3(s->mousePosition()) : Vector3{};
}
bool GetKey(std::string_view n) {
    const InputState* s = State();
    return s && s->GetKey(n);
}
bool GetKeyDown(std::string_view n) {
    const InputState* s = State();
    return s && s->GetKeyDown(n);
}
bool GetKeyUp(std::string_view n) {
    const InputState* s = State();
    return s && s->GetKeyUp(n);
}
}  // namespace Input

}  // namespace engine
