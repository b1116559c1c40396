/*
 * Keeps the last camera found and searches again once the structure version, the camera's enabled
 * state or its main-camera tag no longer fits.
 */
#include "Engine/render/ViewCameraCache.h"

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"
#include "Engine/render/Camera.h"
#include "Engine/render/RenderService.h"

namespace engine {

Camera* ViewCameraCache::Get(const World& world) {
    Camera* c = _camera.Get();
    const bool stillIt =
        c && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera") == _wasMain;
    // With no camera stillIt is false, so a null result is searched for again on each call.
    if (_version == world.structureVersion() && stillIt) return c;
    c = RenderService::ViewCamera(world);
    _camera = Handle<Camera>(c);
    _wasMain = c && c->gameObject()->CompareTag("MainCamera");
    _version = world.structureVersion();
    return c;
}

}  // namespace engine
