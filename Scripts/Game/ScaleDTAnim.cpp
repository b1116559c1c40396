#include "Game/ScaleDTAnim.h"

#include <algorithm>
#include <cmath>

namespace game {

void ScaleDTAnim::Awake() {
    transform()->SetLocalScale(fromScale);
}

void ScaleDTAnim::Play() {
    StopAllCoroutines();
    StartCoroutine(ScaleRoutine());
}

void ScaleDTAnim::Stop() {
    StopAllCoroutines();
}

float ScaleDTAnim::Progress(float elapsed) const {
    const float p = std::clamp(elapsed / duration, 0.0f, 1.0f);
    return std::clamp(std::sin(p * 3.1415927f / 2.0f), 0.0f, 1.0f);
}

Routine ScaleDTAnim::ScaleRoutine() {
    // Each step sets the scale outright from the elapsed time, so a restarted play jumps back
    // near the rest scale instead of going on from wherever the old one stood.
    float t = 0;
    while (t < duration) {
        t += Time::deltaTime();
        transform()->SetLocalScale(fromScale + (toScale - fromScale) * Progress(t));
        co_await NextFrame{};
    }
    t = 0;
    while (t < duration) {
        t += Time::deltaTime();
        transform()->SetLocalScale(toScale + (fromScale - toScale) * Progress(t));
        co_await NextFrame{};
    }
    transform()->SetLocalScale(fromScale);
}

}  // namespace game
