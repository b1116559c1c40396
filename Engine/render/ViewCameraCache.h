#pragma once
// The world's view camera (RenderService::ViewCamera), remembered between frames: finding it
// walks every object, so it is found again only when objects came, went or changed state, or
// when the one remembered is no longer enabled or no longer the main camera it was.
#include <cstdint>

#include "Engine/core/Handle.h"

namespace engine {

class Camera;
class World;

class ViewCameraCache {
public:
    Camera* Get(const World& world);

private:
    Handle<Camera> _camera;
    bool _wasMain = false;
    uint64_t _version = 0;
};

}  // namespace engine
