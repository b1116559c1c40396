#include "Engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "Engine/core/World.h"

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

void InputState::BeginFrame() {
    _down.fill(false);
    _up.fill(false);
    _keysDown.clear();
    _keysUp.clear();
    _text.clear();
}

void InputState::OnPointerMove(Vector2 p) {
    _pointer = p;
}

void InputState::OnPointerButton(int button, bool down, Vector2 p) {
    _pointer = p;
    if (!Valid(button)) return;
    if (down && !_held[button]) _down[button] = true;
    if (!down && _held[button]) _up[button] = true;
    _held[button] = down;
}

void InputState::OnKey(std::string_view name, bool down) {
    std::string k = Lower(name);
    bool held = _keysHeld.count(k) > 0;
    if (down && !held) {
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

bool InputState::GetKey(std::string_view name) const {
    return _keysHeld.count(Lower(name)) > 0;
}
bool InputState::GetKeyDown(std::string_view name) const {
    return _keysDown.count(Lower(name)) > 0;
}
bool InputState::GetKeyUp(std::string_view name) const {
    return _keysUp.count(Lower(name)) > 0;
}

namespace Input {
namespace {
const InputState* State() {
    World* w = World::Current();
    return w ? &w->Get<InputState>() : nullptr;
}
}  // namespace
bool GetMouseButton(int b) {
    return State() && State()->GetMouseButton(b);
}
bool GetMouseButtonDown(int b) {
    return State() && State()->GetMouseButtonDown(b);
}
bool GetMouseButtonUp(int b) {
    return State() && State()->GetMouseButtonUp(b);
}
Vector3 mousePosition() {
    return State() ? Vector3(State()->mousePosition()) : Vector3{};
}
bool GetKey(std::string_view n) {
    return State() && State()->GetKey(n);
}
bool GetKeyDown(std::string_view n) {
    return State() && State()->GetKeyDown(n);
}
bool GetKeyUp(std::string_view n) {
    return State() && State()->GetKeyUp(n);
}
}  // namespace Input

}  // namespace engine
