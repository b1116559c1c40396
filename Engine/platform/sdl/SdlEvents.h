#pragma once
// Turns SDL events into the input state: mouse buttons and position in pixels from the
// bottom-left, the first finger of a touch screen as pointer button 0, keys by lower-case SDL
// key name, typed text.
#include <SDL.h>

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

class SdlEvents {
public:
    enum class Result { None, Quit, Resized };

    Result Translate(const SDL_Event& e, InputState& input, const PointerSpace& space);

private:
    bool _fingerDown = false;
    SDL_FingerID _finger = 0;
};

}  // namespace engine
