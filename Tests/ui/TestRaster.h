#pragma once
// A small CPU rasteriser for the UI's draw lists, enough to look at a screenshot: quads are
// taken as parallelograms (which is all the UI makes), sampled bilinearly, blended src-over.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Engine/render/DrawList.h"

namespace engine::test {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // The pixel at screen position (x, y), y from the bottom.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }
};

Pixels Rasterize(const DrawList& list);
bool SavePng(const Pixels& p, const std::filesystem::path& path);

}  // namespace engine::test
