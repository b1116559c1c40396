#pragma once
// What one frame shows: textured, tinted quads in painter's order, in screen pixels with the
// origin at the bottom-left, y up. Backends flip to their own convention once.
#include <array>
#include <memory>
#include <vector>

#include "Engine/core/Math.h"
#include "Engine/render/Texture.h"

namespace engine {

struct DrawVertex {
    float x = 0, y = 0;  // screen pixels
    float u = 0, v = 0;  // 0..1 over the texture, v = 0 at the texture's top row
    Color color;         // multiplied with the texel
};

struct DrawQuad {
    std::shared_ptr<const Texture> texture;  // null: a solid quad in the vertex colour
    std::array<DrawVertex, 4> v;             // a convex quad, corners in order around it
};

struct DrawList {
    int width = 0;
    int height = 0;
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace engine
