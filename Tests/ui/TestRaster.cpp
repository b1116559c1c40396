/*
 * Paints a draw list into 8-bit RGBA pixels on the CPU and writes such pixels out as a PNG.
 * Rasterize fills the image with the clear colour and then paints the quads in list order, so
 * later ones cover earlier ones. Each pixel centre inside a quad gets a bilinear texture sample,
 * tinted and blended over what is there. Screen y runs upwards but rows are stored top first; the
 * flip happens on writing, so SavePng can pass the rows on unchanged.
 */
#include "Tests/ui/TestRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine::test {

namespace {
struct Texel {
    float r, g, b, a;
};

// Texel centres lie at half positions, hence the - 0.5: with width 4, u = 0.5 gives x = 1.5, an
// even mix of texels 1 and 2. floor is needed because x can be negative near the edge, where a
// cast would round towards zero.
Texel Sample(const Texture& t, float u, float v) {
    float x = u * t.width - 0.5f, y = v * t.height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto px = [&](int xi, int yi) {
        // Neighbours past the border repeat the edge texel.
        xi = std::clamp(xi, 0, t.width - 1);
        yi = std::clamp(yi, 0, t.height - 1);
        const uint8_t* p = &t.pixels[(static_cast<size_t>(yi) * t.width + xi) * 4];
        return Texel{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    Texel a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
    auto lerp = [](float p, float q, float s) { return p + (q - p) * s; };
    auto mix = [&](float Texel::*m) { return lerp(lerp(a.*m, b.*m, fx), lerp(c.*m, d.*m, fx), fy); };
    return {mix(&Texel::r), mix(&Texel::g), mix(&Texel::b), mix(&Texel::a)};
}

// Twice the signed area of the triangle a, b, (x, y): positive to the left of a to b with y up,
// zero on the line.
float Edge(const DrawVertex& a, const DrawVertex& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}
}  // namespace

Pixels Rasterize(const DrawList& list) {
    Pixels out;
    out.width = list.width;
    out.height = list.height;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = static_cast<uint8_t>(list.clearColor.r * 255);
        out.rgba[i + 1] = static_cast<uint8_t>(list.clearColor.g * 255);
        out.rgba[i + 2] = static_cast<uint8_t>(list.clearColor.b * 255);
        out.rgba[i + 3] = 255;
    }
    for (const DrawQuad& q : list.quads) {
        const auto& v = q.v;
        float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
        for (auto& p : v) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        int x0 = std::max(0, static_cast<int>(std::floor(minX))),
            x1 = std::min(out.width - 1, static_cast<int>(std::ceil(maxX)));
        int y0 = std::max(0, static_cast<int>(std::floor(minY))),
            y1 = std::min(out.height - 1, static_cast<int>(std::ceil(maxY)));
        float area = Edge(v[0], v[1], v[2].x, v[2].y);
        // Also keeps the divisions by area below from dividing by zero.
        if (area == 0) continue;
        // Lets quads of either winding pass the same inside test.
        float sign = area > 0 ? 1.0f : -1.0f;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float cx = x + 0.5f, cy = y + 0.5f;
                bool inside = true;
                for (int e = 0; e < 4 && inside; ++e)
                    inside = Edge(v[e], v[(e + 1) % 4], cx, cy) * sign >= 0;
                if (!inside) continue;
                // Barycentric weights in triangle 0-1-2 extend affinely over the parallelogram.
                float w0 = Edge(v[1], v[2], cx, cy) / area, w1 = Edge(v[2], v[0], cx, cy) / area;
                // At v[3] the weights are 1, -1 and 1, which yields u0 - u1 + u2, the
                // parallelogram's fourth corner.
                float w2 = 1 - w0 - w1;
                float u = w0 * v[0].u + w1 * v[1].u + w2 * v[2].u;
                float tv = w0 * v[0].v + w1 * v[1].v + w2 * v[2].v;
                // The first vertex's colour tints the whole quad.
                Color c = v[0].color;
                Texel t{1, 1, 1, 1};
                if (q.texture && q.texture->width > 0) t = Sample(*q.texture, u, tv);
                float a = t.a * c.a;
                if (a <= 0) continue;
                uint8_t* d = &out.rgba[(static_cast<size_t>(out.height - 1 - y) * out.width + x) * 4];
                float src[3] = {t.r * c.r, t.g * c.g, t.b * c.b};
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<uint8_t>(std::lround((src[k] * a + d[k] / 255.0f * (1 - a)) * 255));
                d[3] = 255;
            }
    }
    return out;
}

// The surface borrows p's pixels without copying, so freeing it leaves them alone. IMG_SavePNG
// returns 0 on success.
bool SavePng(const Pixels& p, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width,
                                                        p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::test
