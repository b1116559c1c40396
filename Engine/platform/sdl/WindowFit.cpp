/*
 * Sizes a 9:16 window from the usable height, or from the width where that is too narrow, and
 * centres it.
 */
#include "Engine/platform/sdl/WindowFit.h"

#include <algorithm>

namespace engine {

WindowRect FitPortraitWindow(const WindowRect& usable) {
    WindowRect r;
    r.height = usable.height * 9 / 10;
    r.width = r.height * 9 / 16;
    const int maxWidth = usable.width * 9 / 10;
    // In a 400 × 1000 area, 506 exceeds the limit of 360, so the window becomes 360 × 640.
    if (r.width > maxWidth) {
        r.width = maxWidth;
        r.height = r.width * 16 / 9;
    }
    r.width = std::max(r.width, 1);
    r.height = std::max(r.height, 1);
    r.x = usable.x + (usable.width - r.width) / 2;
    r.y = usable.y + (usable.height - r.height) / 2;
    return r;
}

}  // namespace engine
