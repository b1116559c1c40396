#pragma once
// Builds each frame's draw list from the world's renderers, as the main camera sees them.
// Runs in the render phase; the UI appends its quads after these in its own render step.
#include <vector>

#include "Engine/core/Service.h"
#include "Engine/render/DrawList.h"
#include "Engine/render/ViewCameraCache.h"

namespace engine {

class Camera;
class Renderer;

class RenderService : public Service {
public:
    // Clears the list, sizes it to the screen and adds the world's sprite quads, sorted by
    // sorting order and then by creation order.
    void OnRender(World& world) override;

    DrawList& drawList() { return _drawList; }
    const DrawList& drawList() const { return _drawList; }
    // How many quads of the list the world renderers made (the rest came after them).
    size_t worldQuadCount() const { return _worldQuads; }

    // When false, OnRender leaves the list as it is and the UI adds nothing either: a headless
    // run that takes no screenshot of a frame need not build it.
    bool drawing = true;

    // The camera that draws the world: the main camera, else the first enabled camera.
    static Camera* ViewCamera(const World& world);

private:
    ViewCameraCache _camera;
    DrawList _drawList;
    std::vector<Renderer*> _order;  // the world's enabled renderers, sorted
    uint64_t _orderVersion = 0;     // the world's structure version _order was made at
    size_t _worldQuads = 0;
};

}  // namespace engine
