#pragma once
// Writes an image to a PNG file (screenshots, test output).
#include <filesystem>

#include "Engine/render/PixelImage.h"

namespace engine {

// Creates the parent folder when needed; false (and a warning in the log) on failure.
bool WritePng(const std::filesystem::path& path, const PixelImage& image);

}  // namespace engine
