#pragma once
// An RGBA8 picture in memory: what the software rasteriser draws into and what PNG files hold.
#include <cstdint>
#include <vector>

#include "Engine/core/Math.h"

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// Rounds a 0..1 colour to bytes, clamping each channel.
Rgba8 ToRgba8(Color c);

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, straight alpha, top row first

    PixelImage() = default;
    PixelImage(int w, int h, Color fill = Color::Clear());

    // Pixel by column and row, row 0 at the top (file order).
    Rgba8 At(int x, int row) const;
    // Pixel by screen position, y from the bottom (the draw list's convention).
    Rgba8 AtScreen(int x, int y) const { return At(x, height - 1 - y); }
    void Fill(Color c);
};

}  // namespace engine
