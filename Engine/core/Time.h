#pragma once
// The frame clock and the physics step of one world.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;       // scaled game time
    double deltaTime = 0;  // scaled length of the last frame
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double fixedDeltaTime = 0.02;  // physics step length, scaled time
    double fixedTime = 0;
    double fixedAccumulator = 0;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall counts as at most this much
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

// Game-facing reads of the current world's clock (32-bit like the game's own fields).
namespace Time {
float time();
float deltaTime();
float unscaledTime();
float unscaledDeltaTime();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
void SetFixedDeltaTime(float step);
float fixedTime();
int frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace engine
