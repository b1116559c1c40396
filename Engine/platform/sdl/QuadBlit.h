#pragma once
// Recognises the quads of a draw list that are plain rectangles on the output: edges along the
// axes, the texture unrotated and unskewed (mirroring allowed), whole texels at the edges and
// one colour. SDL's software renderer copies such a quad as a blit, many times faster than it
// fills the same two triangles.
#include <optional>

#include "Engine/render/DrawList.h"

namespace engine {

struct QuadBlit {
    // On the output, in its pixels, y down.
    float x = 0, y = 0, width = 0, height = 0;
    // In texels of the texture; empty (all 0) for a solid quad.
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    bool flipX = false, flipY = false;
    Color color;
};

// `scaleX`, `scaleY` take list pixels to output pixels and `listHeight` flips y, as the
// renderer does for geometry. `texWidth`, `texHeight` are the quad's texture size (ignored for
// a solid quad). Nothing when the quad is not such a rectangle.
std::optional<QuadBlit> AsBlit(const DrawQuad& quad, float scaleX, float scaleY, float listHeight,
                               int texWidth, int texHeight);

}  // namespace engine
