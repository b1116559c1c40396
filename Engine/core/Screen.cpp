/*
 * Each read looks up the current world's screen record again, and the declared default sizes stand
 * in when no world is current.
 */
#include "Engine/core/Screen.h"

#include "Engine/core/World.h"

namespace engine::Screen {

namespace {
ScreenInfo Info() {
    World* w = World::Current();
    return w ? w->Get<ScreenInfo>() : ScreenInfo{};
}
}  // namespace

int width() {
    return Info().width;
}
int height() {
    return Info().height;
}
float dpi() {
    return Info().dpi;
}

}  // namespace engine::Screen
