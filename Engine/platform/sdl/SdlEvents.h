#pragma once
// Turns SDL events into the input state: mouse buttons and position in pixels from the
// bottom-left, every finger of a touch screen (the first one down also as pointer button 0),
// keys by lower-case SDL key name, typed text. Presses carry the moment of their event.
#include <SDL.h>

#include <utility>
#include <vector>
#include <cstdint>

#include "Engine/input/Input.h"

namespace engine {

// How window points map to screen pixels (they differ on high-DPI screens).
struct PointerSpace {
    int windowWidth = 0, windowHeight = 0;  // points
    int pixelWidth = 0, pixelHeight = 0;    // pixels
    // A window point (top-left origin) as a screen pixel position (bottom-left origin).
    Vector2 FromWindow(float x, float y) const;
    // A touch position (0..1 over the window, top-left origin) as a screen pixel position.
    Vector2 FromTouch(float x, float y) const;
};

// The SDL name of a game controller button as the input state's key name ("gamepad a", the
// d-pad as "up", "down", "left", "right"); null for buttons the game does not use.
const char* GamepadButtonName(int button);

// Game controllers open while plugged in: opened when SDL reports one added, closed when removed.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    void Add(int deviceIndex);
    void Remove(int instanceId);
    size_t count() const { return _open.size(); }

private:
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> _open;
};

// SDL stamps events in whole milliseconds of its tick counter; this puts a stamp on the input
// clock, from one reading of both clocks taken together at the poll.
struct EventClock {
    uint64_t ticksNowMs = 0;  // SDL_GetTicks64() at the poll
    double now = 0;           // the input clock at the same moment, seconds
    // An event stamped `timestampMs`: never after the poll, and never more than a second before
    // it (a stamp from before a stall, or from another base, is taken as "just now").
    double At(uint32_t timestampMs) const;
};

class SdlEvents {
public:
    enum class Result { None, Quit, Resized };

    Result Translate(const SDL_Event& e, InputState& input, const PointerSpace& space,
                     const EventClock& clock = {});

    size_t gamepadCount() const { return _gamepads.count(); }

private:
    // Triggers are axes; each becomes a key with a little hysteresis.
    void TranslateTrigger(const SDL_ControllerAxisEvent& e, InputState& input);

    Gamepads _gamepads;
    bool _leftTrigger = false, _rightTrigger = false;
};

}  // namespace engine
