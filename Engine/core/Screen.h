#pragma once
// The screen (window) size in pixels, as the backend reports it.
#include "Engine/core/Service.h"

namespace engine {

struct ScreenInfo : Service {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
};

// Game-facing reads of the current world's screen.
namespace Screen {
int width();
int height();
float dpi();
}  // namespace Screen

}  // namespace engine
