/*
 * Builds textures and sprites in memory; the whole-texture CreateSprite measures its texture and
 * passes on to the rectangle overload, which fills in the Sprite.
 */
#include "Engine/render/SpriteFactory.h"

#include <algorithm>

#include "Engine/render/PixelImage.h"

namespace engine {

std::shared_ptr<Texture> MakeSolidTexture(int width, int height, Color color) {
    auto t = std::make_shared<Texture>();
    // Sizes below 1 are raised to 1, so 0 × -3 gives a 1 × 1 texture.
    t->width = std::max(1, width);
    t->height = std::max(1, height);
    PixelImage img(t->width, t->height, color);
    t->pixels = std::move(img.pixels);
    return t;
}

std::shared_ptr<Sprite> CreateSprite(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vector2 pivot,
                                     std::string name) {
    // Measured before the texture is moved away below; a null texture gives a 0 × 0 rectangle,
    // which SpriteRenderer does not draw.
    float w = texture ? static_cast<float>(texture->width) : 0.0f;
    float h = texture ? static_cast<float>(texture->height) : 0.0f;
    return CreateSprite(std::move(texture), 0, 0, w, h, pixelsPerUnit, pivot, std::move(name));
}

std::shared_ptr<Sprite> CreateSprite(std::shared_ptr<Texture> texture, float x, float y, float width,
                                     float height, float pixelsPerUnit, Vector2 pivot, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rectX = x;
    s->rectY = y;
    s->rectWidth = width;
    s->rectHeight = height;
    s->pivot = pivot;
    // Sprite::size() divides by this, so zero or less falls back to 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

}  // namespace engine
