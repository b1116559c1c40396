#pragma once
// Pointer and keyboard state for one frame. The host feeds events before the frame runs;
// screen positions are pixels with the origin at the bottom-left, y up.
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Engine/core/Math.h"
#include "Engine/core/Service.h"

namespace engine {

class InputState : public Service {
public:
    static constexpr int kButtons = 3;

    // Called by the host at the start of each frame, before its events.
    void BeginFrame();
    void OnPointerMove(Vector2 screenPos);
    void OnPointerButton(int button, bool down, Vector2 screenPos);
    // Keys by lower-case name: "escape", "space", "a", "return", "left shift", …
    void OnKey(std::string_view name, bool down);
    void OnTextInput(std::string_view utf8);
    // The window lost or regained the keyboard focus.
    void OnFocusChanged(bool focused);
    // A file was dropped on the window.
    void OnFileDropped(std::string path);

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
    std::array<bool, kButtons> _held{}, _down{}, _up{};
    Vector2 _pointer;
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
