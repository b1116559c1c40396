/*
 * Turns a sprite into one textured, tinted quad on the screen. AppendQuads takes the corners from
 * LocalCorners, moves them into the world, drops the sprite if the projection cannot see it, and
 * otherwise appends the projected corners. Each pass that computes corners also records their
 * world bounds in the mutable _bounds, which lets a later call skip an unchanged sprite off the
 * view before asking for its matrix.
 */
#include "Engine/render/SpriteRenderer.h"

#include <algorithm>

#include "Engine/core/Transform.h"
#include "Engine/render/Camera.h"

namespace engine {

SpriteRenderer::SpriteRenderer() : Renderer(Material::SpriteDefault()) {}

Color SpriteRenderer::drawColor() const {
    return _color * material().FindColor("_Color").value_or(Color::White());
}

std::array<Vector3, 4> SpriteRenderer::LocalCorners() const {
    if (!sprite) return {};
    Vector2 size = sprite->size();
    // The pivot lands on the origin: 2 units wide with pivot.x 0.25 spans -0.5 to 1.5, and flipX
    // turns that into 0.5 to -1.5.
    float x0 = -sprite->pivot.x * size.x, x1 = (1 - sprite->pivot.x) * size.x;
    float y0 = -sprite->pivot.y * size.y, y1 = (1 - sprite->pivot.y) * size.y;
    // A flip moves each corner to the other side of the origin but keeps its picture role,
    // so the picture mirrors.
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    return {Vector3{x0, y0, 0}, Vector3{x1, y0, 0}, Vector3{x1, y1, 0}, Vector3{x0, y1, 0}};
}

namespace {
// The sprite's shape as the bounds depend on it: size, pivot and the flips in one word.
std::array<float, 4> ShapeOf(const Sprite& s, bool flipX, bool flipY) {
    return {s.rectWidth / s.pixelsPerUnit, s.rectHeight / s.pixelsPerUnit, s.pivot.x + s.pivot.y * 4,
            static_cast<float>(flipX) + 2 * static_cast<float>(flipY)};
}
}  // namespace

bool SpriteRenderer::BoundsStillHold() const {
    // A change stamped later than the bounds, here or up the transform chain, makes them stale.
    if (_bounds.at == 0 || _bounds.sprite != sprite.get() || transform()->chainChangedAt() > _bounds.at)
        return false;
    const auto shape = ShapeOf(*sprite, flipX, flipY);
    return std::equal(shape.begin(), shape.end(), _bounds.rect);
}

void SpriteRenderer::AppendQuads(const CameraProjection& projection, std::vector<DrawQuad>& out) const {
    if (!sprite || sprite->rectWidth <= 0 || sprite->rectHeight <= 0) return;
    if (BoundsStillHold() && !projection.MaySee(_bounds.min, _bounds.max)) return;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const auto corners = LocalCorners();
    Vector3 lo = m.MultiplyPoint(corners[0]), hi = lo;
    std::array<Vector3, 4> world;
    for (int i = 0; i < 4; ++i) {
        world[i] = m.MultiplyPoint(corners[i]);
        lo = {std::min(lo.x, world[i].x), std::min(lo.y, world[i].y), std::min(lo.z, world[i].z)};
        hi = {std::max(hi.x, world[i].x), std::max(hi.y, world[i].y), std::max(hi.z, world[i].z)};
    }
    // Stored before the view test below, so that a sprite found off the view can be passed over
    // next time.
    _bounds.at = Transform::changeCount();
    _bounds.sprite = sprite.get();
    const auto shape = ShapeOf(*sprite, flipX, flipY);
    std::copy(shape.begin(), shape.end(), _bounds.rect);
    _bounds.min = lo;
    _bounds.max = hi;
    if (!projection.MaySee(lo, hi)) return;

    DrawQuad q;
    q.texture = sprite->texture;
    // Without a sized texture the quad spans 0 to 1. Otherwise, a rectangle at y 8, 16 high, in a
    // texture 32 high gives vTop 0.25 and vBottom 0.75, as v runs downwards.
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (const Texture* t = sprite->texture.get(); t && t->width > 0 && t->height > 0) {
        u0 = sprite->rectX / t->width;
        u1 = (sprite->rectX + sprite->rectWidth) / t->width;
        vTop = sprite->rectY / t->height;
        vBottom = (sprite->rectY + sprite->rectHeight) / t->height;
    }
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    const Color c = drawColor();
    for (int i = 0; i < 4; ++i) {
        Vector3 s;
        // One corner that cannot be projected drops the whole quad; nothing has been appended yet.
        if (!projection.WorldToScreen(world[i], s)) return;
        q.v[i] = {s.x, s.y, us[i], vs[i], c};
    }
    out.push_back(std::move(q));
}

}  // namespace engine
