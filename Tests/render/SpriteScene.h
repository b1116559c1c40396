#pragma once
// One sprite scene drawn by both the software rasteriser and the SDL backend: a plain, a
// mirrored, a rotated, a turned-and-stretched, a tinted and a flipped-and-material-tinted
// sprite, and two overlapping ones whose sorting order beats their creation order.
// Black background, 540 × 960 portrait.
#include <string>
#include <vector>

#include "Engine/core/World.h"
#include "Engine/render/PixelImage.h"
#include "Engine/render/Texture.h"

namespace engine::test {

struct PixelCheck {
    std::string what;
    Vector2 worldPoint;
    Rgba8 expected;
};

// Builds the scene (camera included) in the world.
void BuildSpriteScene(World& world);
// Points of the scene and the colour each must show.
std::vector<PixelCheck> SpriteSceneChecks();
// Compares the image with every check through the world's main camera; returns the failures.
std::vector<std::string> CheckSpriteScene(const World& world, const PixelImage& image, int tolerance);
// A loaded picture (a frame read back from its PNG) as an image to check.
PixelImage ImageOf(const Texture& texture);

}  // namespace engine::test
