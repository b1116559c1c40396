/*
 * Forwards game-facing time calls to the clock of whichever world is current, narrowing its double
 * and 64-bit fields to float and int. Nothing is cached here, so a read after a world switch sees
 * the other clock.
 */
#include "Engine/core/Time.h"

#include "Engine/core/World.h"

namespace engine::Time {

namespace {
TimeState& State() {
    static TimeState none;  // read before any world exists: a clock at zero
    World* w = World::Current();
    return w ? w->time() : none;
}
}  // namespace

float time() {
    return static_cast<float>(State().time);
}
// Gives the step length inside a physics step, so the same movement code works from both
// FixedUpdate and Update.
float deltaTime() {
    const TimeState& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}
float timeScale() {
    return static_cast<float>(State().timeScale);
}
// A negative scale is stored as 0, so scaled time can stand still but not run backwards.
void SetTimeScale(float scale) {
    State().timeScale = scale < 0 ? 0 : scale;
}
float fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}
void SetFixedDeltaTime(float step) {
    if (step > 0) State().fixedDeltaTime = step;
}
float fixedTime() {
    return static_cast<float>(State().fixedTime);
}
int frameCount() {
    return static_cast<int>(State().frameCount);
}
int targetFrameRate() {
    return State().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}

}  // namespace engine::Time
