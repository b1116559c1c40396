#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale and 9-slice borders.
#include <memory>
#include <string>

#include "Engine/core/Math.h"
#include "Engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // The sprite's rectangle in texture pixels, x from the left, y from the top.
    float rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    Vector2 pivot{0.5f, 0.5f};  // 0..1 across the rectangle, (0, 0) its bottom-left
    float pixelsPerUnit = 100;
    // 9-slice borders in pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    // World size in units.
    Vector2 size() const { return {rectWidth / pixelsPerUnit, rectHeight / pixelsPerUnit}; }
};

}  // namespace engine
