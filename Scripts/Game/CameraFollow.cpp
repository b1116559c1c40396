#include "Game/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "Game/PlayerControllor.h"

namespace game {

void CameraFollow::Start() {
    _camera = Handle<Camera>(GetComponent<Camera>());
    if (!target)
        if (auto* player = FindObjectOfType<PlayerControllor>())
            target = Handle<Transform>(player->transform());
    if (!path) path = Handle<LineGenerator>(FindObjectOfType<LineGenerator>());
}

Vector3 CameraFollow::Goal() const {
    const Vector3 here = transform()->position();
    if (!target) return here;
    Vector3 focus = target->position();
    if (path && !path->pathPoints.empty()) {
        const auto last = static_cast<int32_t>(path->pathPoints.size()) - 1;
        const int32_t ahead = std::clamp(std::max(path->currentSegmentIndex, 0) + lookAheadPoints, 0, last);
        Vector3 lead = (path->pathPoints[static_cast<size_t>(ahead)] - focus) * lookAheadWeight;
        // A gap ahead would pull the view far past the player; the lead stays within reach.
        const float length = lead.Magnitude();
        if (length > lookAheadLimit && length > 0) lead = lead * (lookAheadLimit / length);
        focus = focus + lead;
    }
    return Vector3{focus.x - framing.x, focus.y - framing.y, here.z};
}

Vector2 CameraFollow::HalfView() const {
    if (!_camera) return {0, 0};
    const float halfHeight = _camera->orthographicSize;
    return {halfHeight * _camera->aspect(), halfHeight};
}

void CameraFollow::KeepTargetInView(Vector3& at) const {
    if (!target) return;
    const Vector2 size = HalfView() * 2;
    const Vector3 p = target->position();
    // The player shows at 0.5 + (p - at) / size across the view; keep that within the bounds.
    auto keep = [](float camera, float player, float extent, float lo, float hi) {
        if (hi < lo) std::swap(lo, hi);
        return std::clamp(camera, player - (hi - 0.5f) * extent, player - (lo - 0.5f) * extent);
    };
    at.x = keep(at.x, p.x, size.x, keepInViewMin.x, keepInViewMax.x);
    at.y = keep(at.y, p.y, size.y, keepInViewMin.y, keepInViewMax.y);
}

void CameraFollow::Update() {
    Vector3 at = transform()->position();
    const Vector3 goal = Goal();
    if (!_placed) {
        at = goal;
        _placed = true;
    } else if (smoothTime > 0) {
        // Exponential approach: the same share of the gap per second whatever the frame rate;
        // on the scaled clock, so the camera holds still while the game is paused.
        const float share = 1.0f - std::exp(-Time::deltaTime() / smoothTime);
        at = at + (goal - at) * share;
    } else {
        at = goal;
    }
    KeepTargetInView(at);
    transform()->SetPosition(at);
    CoverWithBackground();
}

void CameraFollow::CoverWithBackground() const {
    if (!background || !background->sprite || !_camera) return;
    const Vector2 size = background->sprite->size();
    if (!(size.x > 0) || !(size.y > 0)) return;
    const Vector2 half = HalfView();
    const float s = std::max(2 * half.x / size.x, 2 * half.y / size.y);
    background->transform()->SetLocalScale(Vector3{s, s, 1});
}

}  // namespace game
