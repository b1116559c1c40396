/*
 * Rebuilds the draw list in a fixed order: screen size, camera and clear colour, sorted renderers,
 * then their quads. The renderer list is kept between frames and is refreshed when the world's
 * structure version moves.
 */
#include "Engine/render/RenderService.h"

#include <algorithm>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Renderer.h"
#include "Engine/render/ViewCameraCache.h"

namespace engine {

Camera* RenderService::ViewCamera(const World& world) {
    if (Camera* c = Camera::MainOf(world)) return c;
    return world.FindObjectOfType<Camera>();
}

void RenderService::OnRender(World& world) {
    if (!drawing) return;
    _drawList.Clear();
    _worldQuads = 0;
    const ScreenInfo* screen = world.Find<ScreenInfo>();
    _drawList.width = screen ? screen->width : ScreenInfo{}.width;
    _drawList.height = screen ? screen->height : ScreenInfo{}.height;

    Camera* camera = _camera.Get(world);
    _drawList.clearColor = camera ? camera->backgroundColor : Color::Black();
    // Without a camera the frame stays an empty list cleared to black, with a world quad count of
    // 0.
    if (!camera) return;

    // The list of renderers is found again only when objects came, went or changed state.
    if (_orderVersion != world.structureVersion()) {
        _order = world.FindObjectsOfType<Renderer>();
        _orderVersion = world.structureVersion();
    }
    auto before = [](const Renderer* a, const Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Breaks ties, as std::sort does not keep equal elements in place: orders 0, 1, 0 with
        // indices 1, 2, 3 draw as 1, 3, 2.
        return a->creationIndex() < b->creationIndex();
    };
    // Sorting orders may change at any time; an unchanged order is only checked.
    if (!std::is_sorted(_order.begin(), _order.end(), before))
        std::sort(_order.begin(), _order.end(), before);
    const CameraProjection projection = camera->ProjectionFor(_drawList.width, _drawList.height);
    for (const Renderer* r : _order)
        r->AppendQuads(projection, _drawList.quads);
    // Must be taken before anything else appends to the list.
    _worldQuads = _drawList.quads.size();
}

}  // namespace engine
