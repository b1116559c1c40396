#pragma once
// Pointer and keyboard state for one frame. The host feeds events before the frame runs;
// screen positions are pixels with the origin at the bottom-left, y up.
//
// Besides the held/down/up state, every press that went down this frame is kept as an event with
// the moment it happened, on the host's input clock (seconds; the audio device's time base on
// the desktop, the virtual clock headless): every mouse button and every finger, so two thumbs
// pressing in one frame give two presses. A press without a time of its own takes the moment of
// the frame's poll.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Engine/core/Math.h"
#include "Engine/core/Service.h"

namespace engine {

// A pointer or key that went down, and when.
struct PressEvent {
    enum class Source : uint8_t { Mouse, Finger, Key };
    Source source = Source::Mouse;
    int64_t id = 0;    // the mouse button, the finger's id
    std::string key;   // keys: the lower-case name
    Vector2 position;  // pointers: screen pixels
    double time = 0;   // seconds on the input clock
};

class InputState : public Service {
public:
    static constexpr int kButtons = 3;
    static constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();

    // Called by the host at the start of each frame, before its events. `now` is the moment of
    // the poll on the input clock.
    void BeginFrame();
    void BeginFrame(double now);
    void OnPointerMove(Vector2 screenPos);
    void OnPointerButton(int button, bool down, Vector2 screenPos, double time = kNoTime);
    // A finger of a touch screen, by its id. The first finger down is also pointer button 0 (the
    // UI's pointer); every finger's press is a press event.
    void OnFinger(int64_t finger, bool down, Vector2 screenPos, double time = kNoTime);
    void OnFingerMove(int64_t finger, Vector2 screenPos);
    // Keys by lower-case name: "escape", "space", "a", "return", "left shift", …
    void OnKey(std::string_view name, bool down, double time = kNoTime);
    void OnTextInput(std::string_view utf8);
    // The window lost or regained the keyboard focus.
    void OnFocusChanged(bool focused);
    // A file was dropped on the window.
    void OnFileDropped(std::string path);

    // This frame's presses, in the order they came.
    const std::vector<PressEvent>& presses() const { return _presses; }
    // The moment of the last poll, and the input clock now (the host sets the clock; without
    // one it reads the poll's moment).
    double frameTime() const { return _frameTime; }
    double Now() const { return clock ? clock() : _frameTime; }
    std::function<double()> clock;
    // When the key went down this frame (the last time, if twice); NaN when it did not.
    double KeyDownTime(std::string_view name) const;

    bool GetMouseButton(int button) const { return Valid(button) && _held[button]; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && _down[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && _up[button]; }
    Vector2 mousePosition() const { return _pointer; }
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    // Text typed this frame (UTF-8), for input fields.
    const std::string& textInput() const { return _text; }
    // Whether the window lost the focus this frame, and whether it has it now.
    bool focusLost() const { return _focusLost; }
    bool hasFocus() const { return _focused; }
    // Files dropped on the window this frame, by path.
    const std::vector<std::string>& droppedFiles() const { return _dropped; }

private:
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    double Stamp(double time) const { return std::isnan(time) ? _frameTime : time; }

    std::array<bool, kButtons> _held{}, _down{}, _up{};
    Vector2 _pointer;
    std::vector<PressEvent> _presses;
    double _frameTime = 0;
    bool _fingerPoints = false;  // the first finger down plays pointer button 0
    int64_t _pointingFinger = 0;
    std::unordered_set<int64_t> _fingersHeld;
    std::unordered_set<std::string> _keysHeld, _keysDown, _keysUp;
    std::string _text;
    bool _focused = true, _focusLost = false;
    std::vector<std::string> _dropped;
};

// Game-facing reads of the current world's input. Touch counts as pointer button 0.
namespace Input {
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
}  // namespace Input

}  // namespace engine
