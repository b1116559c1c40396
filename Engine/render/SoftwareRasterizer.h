#pragma once
// Draws a draw list into an RGBA8 image on the CPU: the headless backend's screen and the
// reference the GPU backend is checked against. Quads are convex and split into two triangles
// that share a diagonal; a top-left fill rule keeps the diagonal from being blended twice.
#include "Engine/render/DrawList.h"
#include "Engine/render/PixelImage.h"

namespace engine {

class SoftwareRasterizer {
public:
    // A new image of the list's size, cleared to its clear colour, with every quad drawn.
    PixelImage Render(const DrawList& list) const;
    // The same into `target`, which is resized and cleared first.
    void Render(const DrawList& list, PixelImage& target) const;
    // Blends one quad over what the image holds: texel × vertex colour, straight alpha,
    // bilinear sampling for smooth textures and nearest for the others, edges clamped.
    void RasterizeQuad(const DrawQuad& quad, PixelImage& target) const;
};

}  // namespace engine
