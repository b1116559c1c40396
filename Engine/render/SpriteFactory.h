#pragma once
// Making textures and sprites in code: a whole texture as a sprite, a rectangle of it, a solid
// fill for placeholders and tests.
#include <memory>
#include <string>

#include "Engine/core/Math.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"

namespace engine {

// A w × h texture of one colour.
std::shared_ptr<Texture> MakeSolidTexture(int width, int height, Color color);

// The whole texture as a sprite.
std::shared_ptr<Sprite> CreateSprite(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                     Vector2 pivot = {0.5f, 0.5f}, std::string name = {});

// A rectangle of the texture (x from the left, y from the top, in texture pixels) as a sprite.
std::shared_ptr<Sprite> CreateSprite(std::shared_ptr<Texture> texture, float x, float y, float width,
                                     float height, float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f},
                                     std::string name = {});

}  // namespace engine
