/*
 * Turns a rectangle in an element's local space into one textured, coloured quad on the draw list.
 */
#include "Engine/ui/Graphic.h"

namespace engine {

void EmitQuad(DrawList& list, std::shared_ptr<const Texture> texture, const Affine2D& world,
              const Rect& local, float u0, float v0, float u1, float v1, Color color) {
    // Empty rectangles and fully transparent colours add nothing, so callers may pass degenerate
    // cells.
    if (local.width <= 0 || local.height <= 0 || color.a <= 0) return;
    DrawQuad q;
    q.texture = std::move(texture);
    Vector2 bl = world.Apply({local.xMin(), local.yMin()});
    Vector2 tl = world.Apply({local.xMin(), local.yMax()});
    Vector2 tr = world.Apply({local.xMax(), local.yMax()});
    Vector2 br = world.Apply({local.xMax(), local.yMin()});
    // Bottom corners take v1, since local y runs upward and v downward.
    q.v[0] = {bl.x, bl.y, u0, v1, color};
    q.v[1] = {tl.x, tl.y, u0, v0, color};
    q.v[2] = {tr.x, tr.y, u1, v0, color};
    q.v[3] = {br.x, br.y, u1, v1, color};
    list.quads.push_back(std::move(q));
}

}  // namespace engine
