/*
 * Holds RGBA8 pixels in one packed buffer, four bytes each, and converts float colours to bytes
 * for filling it.
 */
#include "Engine/render/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Rounds to nearest: 0.5 gives 127.5, which becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Rgba8 ToRgba8(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

PixelImage::PixelImage(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    Fill(fill);
}

Rgba8 PixelImage::At(int x, int row) const {
    // Positions outside the picture read as transparent black.
    if (x < 0 || row < 0 || x >= width || row >= height) return {};
    const uint8_t* p = &pixels[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::Fill(Color c) {
    const Rgba8 b = ToRgba8(c);
    const uint8_t px[4] = {b.r, b.g, b.b, b.a};
    if (pixels.size() < 4) return;
    // Lay one pixel, then double the filled run until the buffer is full.
    std::memcpy(pixels.data(), px, 4);
    // The copy is never longer than the filled run, so the ranges cannot overlap: 12 bytes are
    // filled as 4, then 4, then the last 4.
    for (size_t done = 4; done < pixels.size(); done *= 2)
        std::memcpy(pixels.data() + done, pixels.data(), std::min(done, pixels.size() - done));
}

}  // namespace engine
