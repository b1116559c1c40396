/*
 * Draws a sprite, or a plain coloured rectangle when there is none, as quads for the frame's draw
 * list. Populate works out the final colour and picks one of two paths: a single quad, optionally
 * fitted to the sprite's aspect, or a grid of up to nine whose borders keep their size.
 * UnitsPerSpritePixel gives both the native size and the sliced borders their scale.
 */
#include "Engine/ui/Image.h"

#include <algorithm>

#include "Engine/ui/RectTransform.h"

namespace engine {

namespace {
// The canvas's own pixels-per-unit: a sprite made at 100 pixels per unit maps one sprite
// pixel onto one canvas unit.
constexpr float kCanvasPixelsPerUnit = 100;
}  // namespace

// At 200 pixels per unit and a multiplier of 1, a sprite pixel covers 100 / 200 = 0.5 canvas
// units. Values of zero or less fall back to 100 and 1, which keeps the divisor positive.
float Image::UnitsPerSpritePixel() const {
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kCanvasPixelsPerUnit;
    float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    return kCanvasPixelsPerUnit / (ppu * mult);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    float k = UnitsPerSpritePixel();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite->rectWidth * k, sprite->rectHeight * k});
}

void Image::Populate(UIDrawContext& ctx) const {
    Color c = drawColor();
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    // A sliced image with no texture takes the simple path, which draws it as a flat rectangle.
    if (type == Type::Sliced && sprite && sprite->texture)
        PopulateSliced(ctx, c);
    else
        PopulateSimple(ctx, c);
}

void Image::PopulateSimple(UIDrawContext& ctx, Color c) const {
    Rect r = ctx.rect;
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0) {
        EmitQuad(*ctx.list, nullptr, ctx.world, r, 0, 0, 1, 1, c);
        return;
    }
    const Texture& t = *sprite->texture;
    if (preserveAspect && sprite->rectWidth > 0 && sprite->rectHeight > 0 && r.width > 0 && r.height > 0) {
        float aspect = sprite->rectWidth / sprite->rectHeight;
        // The fitted rectangle keeps the pivot's place inside the element.
        float px = -r.x / r.width, py = -r.y / r.height;
        // For a 200 by 100 element with a centred pivot (x = -100, px = 0.5) and a square sprite,
        // the width becomes 100 and x moves to -100 + 100 * 0.5 = -50, so the picture stays
        // centred.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * px;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * py;
            r.height = h;
        }
    }
    float u0 = sprite->rectX / t.width, u1 = (sprite->rectX + sprite->rectWidth) / t.width;
    float v0 = sprite->rectY / t.height, v1 = (sprite->rectY + sprite->rectHeight) / t.height;
    EmitQuad(*ctx.list, sprite->texture, ctx.world, r, u0, v0, u1, v1, c);
}

void Image::PopulateSliced(UIDrawContext& ctx, Color c) const {
    const Sprite& s = *sprite;
    const Texture& t = *s.texture;
    if (t.width <= 0 || t.height <= 0) return;
    Rect r = ctx.rect;
    float k = UnitsPerSpritePixel();
    float bl = s.borderLeft * k, br = s.borderRight * k, bb = s.borderBottom * k, bt = s.borderTop * k;
    // A rectangle narrower than its two borders shrinks them alike, so the slices still meet.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 10 in a width of 20 scale by 0.5 to 15 and 5; the middle column is
        // then empty and EmitQuad drops it.
        float f = r.width / (bl + br);
        bl *= f;
        br *= f;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float f = r.height / (bb + bt);
        bb *= f;
        bt *= f;
    }
    float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // Texture coordinates: u left to right, v top to bottom.
    float us[4] = {s.rectX / t.width, (s.rectX + s.borderLeft) / t.width,
                   (s.rectX + s.rectWidth - s.borderRight) / t.width, (s.rectX + s.rectWidth) / t.width};
    // Ordered bottom to top to pair with ys. The texture borders are not shrunk, so a squeezed
    // corner still shows its whole border art.
    float vs[4] = {(s.rectY + s.rectHeight) / t.height, (s.rectY + s.rectHeight - s.borderBottom) / t.height,
                   (s.rectY + s.borderTop) / t.height, s.rectY / t.height};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            Rect cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            // The cell's upper edge is ys[iy + 1], so vs[iy + 1] goes in as the top v and vs[iy]
            // as the bottom one.
            EmitQuad(*ctx.list, s.texture, ctx.world, cell, us[ix], vs[iy + 1], us[ix + 1], vs[iy], c);
        }
}

}  // namespace engine
