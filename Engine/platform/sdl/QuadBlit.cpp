#include "Engine/platform/sdl/QuadBlit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Positions within a hundredth of a pixel and texture coordinates within a thousandth of a
// texel count as equal: what the float maths of an unrotated transform leaves.
constexpr float kPixelSlack = 0.01f;
constexpr float kTexelSlack = 0.001f;

bool Near(float a, float b, float slack) {
    return std::fabs(a - b) <= slack;
}

// The whole texel count nearest to `uv × size`, if it is that close.
std::optional<int> WholeTexel(float uv, int size) {
    const float t = uv * static_cast<float>(size);
    const float r = std::round(t);
    if (!Near(t, r, kTexelSlack * std::max(1.0f, static_cast<float>(size) / 1024.0f))) return std::nullopt;
    return static_cast<int>(r);
}

// The quad with corners in the order given by `first` onwards: 0→1 and 2→3 along x.
std::optional<QuadBlit> AsBlitFrom(const DrawQuad& quad, int first, float scaleX, float scaleY,
                                   float listHeight, int texWidth, int texHeight) {
    const std::array<DrawVertex, 4> v = {quad.v[first], quad.v[(first + 1) % 4], quad.v[(first + 2) % 4],
                                         quad.v[(first + 3) % 4]};
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = v[i].x * scaleX;
        py[i] = (listHeight - v[i].y) * scaleY;
    }
    // Corners 0→1 and 2→3 run along x, 1→2 and 3→0 along y.
    if (!Near(py[0], py[1], kPixelSlack) || !Near(py[2], py[3], kPixelSlack) ||
        !Near(px[1], px[2], kPixelSlack) || !Near(px[3], px[0], kPixelSlack))
        return std::nullopt;
    const float dx = px[1] - px[0], dy = py[3] - py[0];
    if (std::fabs(dx) < kPixelSlack || std::fabs(dy) < kPixelSlack) return std::nullopt;
    for (int i = 1; i < 4; ++i)
        if (v[i].color != v[0].color) return std::nullopt;

    // Edges on whole output pixels, each rounded on its own: SDL's software renderer cuts a float
    // rectangle's corner and size down separately, so neighbours such as the slices of a framed
    // panel would leave a pixel's gap between them wherever their edge falls between pixels.
    const float left = std::round(std::min(px[0], px[1])), right = std::round(std::max(px[0], px[1]));
    const float top = std::round(std::min(py[0], py[3])), bottom = std::round(std::max(py[0], py[3]));
    if (right <= left || bottom <= top) return std::nullopt;  // thinner than a pixel: left to the geometry
    QuadBlit b;
    b.x = left;
    b.y = top;
    b.width = right - left;
    b.height = bottom - top;
    b.color = v[0].color;
    if (!quad.texture) return b;

    // u may change along x only and v along y only: no rotation or skew of the picture.
    if (!Near(v[0].v, v[1].v, kTexelSlack) || !Near(v[2].v, v[3].v, kTexelSlack) ||
        !Near(v[1].u, v[2].u, kTexelSlack) || !Near(v[3].u, v[0].u, kTexelSlack))
        return std::nullopt;
    if (texWidth <= 0 || texHeight <= 0) return std::nullopt;
    auto u0 = WholeTexel(v[0].u, texWidth), u1 = WholeTexel(v[1].u, texWidth);
    auto v0 = WholeTexel(v[0].v, texHeight), v3 = WholeTexel(v[3].v, texHeight);
    if (!u0 || !u1 || !v0 || !v3 || *u0 == *u1 || *v0 == *v3) return std::nullopt;
    const int texLeft = std::min(*u0, *u1), texRight = std::max(*u0, *u1);
    const int texTop = std::min(*v0, *v3), texBottom = std::max(*v0, *v3);
    if (texLeft < 0 || texTop < 0 || texRight > texWidth || texBottom > texHeight)
        return std::nullopt;  // a repeat
    b.srcX = texLeft;
    b.srcY = texTop;
    b.srcWidth = texRight - texLeft;
    b.srcHeight = texBottom - texTop;
    // The picture runs against the output where texture and position grow in opposite ways.
    b.flipX = (*u1 > *u0) != (dx > 0);
    b.flipY = (*v3 > *v0) != (dy > 0);
    return b;
}

}  // namespace

std::optional<QuadBlit> AsBlit(const DrawQuad& quad, float scaleX, float scaleY, float listHeight,
                               int texWidth, int texHeight) {
    // Sprites list their corners from an edge along x, UI rectangles from one along y.
    if (auto b = AsBlitFrom(quad, 0, scaleX, scaleY, listHeight, texWidth, texHeight)) return b;
    return AsBlitFrom(quad, 1, scaleX, scaleY, listHeight, texWidth, texHeight);
}

}  // namespace engine
