#include "Engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Vertex positions snap to 1/256 pixel so that edge tests are exact integer arithmetic and the
// two triangles of a quad agree on their shared edge.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;
constexpr float kMaxCoord = 1e6f;

struct Fixed {
    int64_t x, y;
};

Fixed Snap(const DrawVertex& v) {
    auto s = [](float f) {
        return static_cast<int64_t>(std::llround(std::clamp(f, -kMaxCoord, kMaxCoord) * kSub));
    };
    return {s(v.x), s(v.y)};
}

int64_t Edge(Fixed a, Fixed b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// With counter-clockwise winding (y up) the interior is left of every edge. Pixels exactly on
// an edge belong to it only for left edges (going down) and top edges (going left).
bool OwnsTies(Fixed a, Fixed b) {
    return b.y < a.y || (b.y == a.y && b.x < a.x);
}

bool UsableTexture(const Texture* t) {
    // Pictures decoded on demand get their pixels here, the first time they are drawn.
    return t && t->width > 0 && t->height > 0 &&
           t->Pixels().size() >= static_cast<size_t>(t->width) * t->height * 4;
}

inline const uint8_t* TexelAt(const Texture& t, int x, int y) {
    return &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
}

inline Color Sample(const Texture& t, float u, float v) {
    constexpr float k = 1.0f / 255.0f;
    if (!t.smooth) {
        const int x = std::clamp(static_cast<int>(std::floor(u * t.width)), 0, t.width - 1);
        const int y = std::clamp(static_cast<int>(std::floor(v * t.height)), 0, t.height - 1);
        const uint8_t* p = TexelAt(t, x, y);
        return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
    }
    const float fx = u * t.width - 0.5f, fy = v * t.height - 0.5f;
    const float x0 = std::floor(fx), y0 = std::floor(fy);
    const float tx = fx - x0, ty = fy - y0;
    // Edges clamp: the neighbours past the border are the border texels themselves.
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    const int xa = std::clamp(ix, 0, t.width - 1), xb = std::clamp(ix + 1, 0, t.width - 1);
    const int ya = std::clamp(iy, 0, t.height - 1), yb = std::clamp(iy + 1, 0, t.height - 1);
    const uint8_t *a = TexelAt(t, xa, ya), *b = TexelAt(t, xb, ya), *c = TexelAt(t, xa, yb),
                  *d = TexelAt(t, xb, yb);
    const float wa = (1 - tx) * (1 - ty) * k, wb = tx * (1 - ty) * k, wc = (1 - tx) * ty * k,
                wd = tx * ty * k;
    return {a[0] * wa + b[0] * wb + c[0] * wc + d[0] * wd, a[1] * wa + b[1] * wb + c[1] * wc + d[1] * wd,
            a[2] * wa + b[2] * wb + c[2] * wc + d[2] * wd, a[3] * wa + b[3] * wb + c[3] * wc + d[3] * wd};
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Blend(uint8_t* dst, Color src) {
    float a = std::clamp(src.a, 0.0f, 1.0f);
    if (a <= 0) return;
    constexpr float k = 1.0f / 255.0f;
    float keep = 1 - a;
    dst[0] = ToByte(src.r * a + dst[0] * k * keep);
    dst[1] = ToByte(src.g * a + dst[1] * k * keep);
    dst[2] = ToByte(src.b * a + dst[2] * k * keep);
    dst[3] = ToByte(a + dst[3] * k * keep);
}

void RasterTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc, const Texture* tex,
                    PixelImage& img) {
    const DrawVertex* v[3] = {&va, &vb, &vc};
    Fixed p[3] = {Snap(va), Snap(vb), Snap(vc)};
    int64_t area = Edge(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return;
    if (area < 0) {  // mirrored geometry winds the other way
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }

    const int64_t minXf = std::min({p[0].x, p[1].x, p[2].x}), maxXf = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t minYf = std::min({p[0].y, p[1].y, p[2].y}), maxYf = std::max({p[0].y, p[1].y, p[2].y});
    // Pixel (x, y) covers [x, x+1) × [y, y+1); its centre is sampled.
    const int x0 = static_cast<int>(std::max<int64_t>(0, (minXf - kSub / 2) >> kSubBits));
    const int x1 = static_cast<int>(std::min<int64_t>(img.width - 1, (maxXf - kSub / 2) >> kSubBits));
    const int y0 = static_cast<int>(std::max<int64_t>(0, (minYf - kSub / 2) >> kSubBits));
    const int y1 = static_cast<int>(std::min<int64_t>(img.height - 1, (maxYf - kSub / 2) >> kSubBits));
    if (x0 > x1 || y0 > y1) return;

    // Edge k is opposite vertex k, so its value is that vertex's barycentric weight × area.
    const Fixed ea[3] = {p[1], p[2], p[0]}, eb[3] = {p[2], p[0], p[1]};
    bool ties[3];
    int64_t stepX[3];
    for (int k = 0; k < 3; ++k) {
        ties[k] = OwnsTies(ea[k], eb[k]);
        stepX[k] = -(eb[k].y - ea[k].y) * kSub;
    }
    const double invArea = 1.0 / static_cast<double>(area);
    const bool textured = UsableTexture(tex);
    const bool flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;

    for (int y = y0; y <= y1; ++y) {
        const int64_t py = y * kSub + kSub / 2;
        const int64_t px0 = x0 * kSub + kSub / 2;
        int64_t w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = Edge(ea[k], eb[k], px0, py);
        uint8_t* row = &img.pixels[static_cast<size_t>(img.height - 1 - y) * img.width * 4];
        for (int x = x0; x <= x1; ++x) {
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k)
                inside = w[k] > 0 || (w[k] == 0 && ties[k]);
            if (inside) {
                // Weights of vertices 1 and 2 against vertex 0: attributes equal at all three
                // corners come out exact, so flat colours stay flat.
                const float l1 = static_cast<float>(w[1] * invArea), l2 = static_cast<float>(w[2] * invArea);
                auto lerp = [&](float a, float b, float c) { return a + (b - a) * l1 + (c - a) * l2; };
                Color c = flat ? v[0]->color
                               : Color{lerp(v[0]->color.r, v[1]->color.r, v[2]->color.r),
                                       lerp(v[0]->color.g, v[1]->color.g, v[2]->color.g),
                                       lerp(v[0]->color.b, v[1]->color.b, v[2]->color.b),
                                       lerp(v[0]->color.a, v[1]->color.a, v[2]->color.a)};
                if (textured)
                    c = c * Sample(*tex, lerp(v[0]->u, v[1]->u, v[2]->u), lerp(v[0]->v, v[1]->v, v[2]->v));
                Blend(row + static_cast<size_t>(x) * 4, c);
            }
            for (int k = 0; k < 3; ++k)
                w[k] += stepX[k];
        }
    }
}

}  // namespace

PixelImage SoftwareRasterizer::Render(const DrawList& list) const {
    PixelImage img;
    Render(list, img);
    return img;
}

void SoftwareRasterizer::Render(const DrawList& list, PixelImage& target) const {
    if (target.width != list.width || target.height != list.height)
        target = PixelImage(list.width, list.height);
    target.Fill(list.clearColor);
    for (const DrawQuad& q : list.quads)
        RasterizeQuad(q, target);
}

void SoftwareRasterizer::RasterizeQuad(const DrawQuad& quad, PixelImage& target) const {
    if (target.width <= 0 || target.height <= 0) return;
    const Texture* tex = quad.texture.get();
    if (tex && !UsableTexture(tex)) return;  // a picture that cannot be had draws nothing, not a box
    RasterTriangle(quad.v[0], quad.v[1], quad.v[2], tex, target);
    RasterTriangle(quad.v[0], quad.v[2], quad.v[3], tex, target);
}

}  // namespace engine
