#pragma once
// Where the first window goes: portrait 9:16, as tall as 90 % of the display's usable height
// allows (narrower displays limit the width instead), centred on the usable area.

namespace engine {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// `usable`: the display's area without panels and docks, in window points.
WindowRect FitPortraitWindow(const WindowRect& usable);

}  // namespace engine
