#pragma once
// Decodes a PNG file held in memory straight into rows that the caller owns (a backend's own
// copy of the picture), with no whole decoded picture in between.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Writes the picture as RGBA8 rows, top row first, `pitch` bytes apart. Only 8-bit RGB and
// RGBA pictures without a transparent colour, not interlaced, of exactly width × height: those
// come out as the general decoder gives them, byte for byte. False for any other picture or a
// damaged one (the rows may then be half written); the caller decodes it the general way.
bool DecodePngRows(const std::vector<uint8_t>& file, int width, int height, uint8_t* rows, size_t pitch);

}  // namespace engine
