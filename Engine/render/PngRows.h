#pragma once
// Decodes a PNG file held in memory straight into rows that the caller owns (a backend's own
// copy of the picture), with no whole decoded picture in between.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes the picture as RGBA8 rows, top row first, `pitch` bytes apart, for every PNG layout:
// palette, grey, grey+alpha, RGB, RGBA, 1 to 16 bits a sample, interlaced or not, with or without
// a transparent colour. Samples are taken as stored (no gamma correction); 16-bit samples keep
// their high byte. False for a picture of another size than width × height, a file that is not a
// PNG or a damaged one (the rows may then be half written), with the reason in `error`.
bool DecodePngRows(const std::vector<uint8_t>& file, int width, int height, uint8_t* rows, size_t pitch,
                   std::string& error);
bool DecodePngRows(const std::vector<uint8_t>& file, int width, int height, uint8_t* rows, size_t pitch);

// The size a PNG file announces in its header, without decoding it; false when the bytes do not
// start as a PNG, or the size is 0 or more than 16,384 a side (what the decoder would be asked to
// hold).
bool PngSize(const std::vector<uint8_t>& file, int& width, int& height);

}  // namespace engine
