#pragma once
// Whether a picture's texels are all fully opaque, so that it may be copied rather than blended.
#include <cstddef>
#include <cstdint>

namespace engine {

// `height` rows of `width` RGBA8 texels (alpha the fourth byte), `pitch` bytes apart; the bytes
// between one row's last texel and the next row are not looked at.
bool AllOpaque(const uint8_t* rows, size_t pitch, int width, int height);

}  // namespace engine
