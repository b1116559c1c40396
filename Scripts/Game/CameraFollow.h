#pragma once
// Keeps the player and the path ahead of it on screen: the camera drifts smoothly towards a
// point between the player and a path point a few beats ahead, and never lets the player leave
// the part of the view that the HUD leaves free. A background sprite, if given, is kept covering the
// whole view.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "Engine/render/Camera.h"
#include "Engine/render/SpriteRenderer.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class CameraFollow : public Component {
public:
    static constexpr std::string_view kTypeName = "CameraFollow";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<Transform> target;      // the player; the scene's PlayerControllor when left empty
    Handle<LineGenerator> path;    // the path to look ahead on; the scene's when left empty
    int32_t lookAheadPoints = 3;   // how many path points ahead of the player the camera looks
    float lookAheadWeight = 0.5f;  // 0: centred on the player, 1: on the point ahead
    float lookAheadLimit = 2.5f;   // world units the focus may lead the player by, at most
    Vector2 framing{0, 0};         // where that focus sits, from the view's centre, in world units
    float smoothTime = 0.35f;      // seconds in which the camera closes about two thirds of the gap
    // The part of the view the player is kept in, from (0, 0) at its bottom-left to (1, 1).
    Vector2 keepInViewMin{0.1f, 0.3f};
    Vector2 keepInViewMax{0.9f, 0.88f};
    Handle<SpriteRenderer> background;  // stretched to cover the view

    void Start() override;
    void Update() override;

    // Where the camera heads for now (its z kept).
    Vector3 Goal() const;

    static constexpr auto Fields() {
        return std::tuple{Field("target", &CameraFollow::target),
                          Field("path", &CameraFollow::path),
                          Field("lookAheadPoints", &CameraFollow::lookAheadPoints),
                          Field("lookAheadWeight", &CameraFollow::lookAheadWeight),
                          Field("lookAheadLimit", &CameraFollow::lookAheadLimit),
                          Field("framing", &CameraFollow::framing),
                          Field("smoothTime", &CameraFollow::smoothTime),
                          Field("keepInViewMin", &CameraFollow::keepInViewMin),
                          Field("keepInViewMax", &CameraFollow::keepInViewMax),
                          Field("background", &CameraFollow::background)};
    }

private:
    // Half the view's width and height in world units.
    Vector2 HalfView() const;
    // Moves `at` as little as needed for the player to sit in the kept part of the view.
    void KeepTargetInView(Vector3& at) const;
    void CoverWithBackground() const;

    Handle<Camera> _camera;
    bool _placed = false;  // the first frame puts the camera on its goal at once
};

}  // namespace game
