#pragma once
// Decodes a PNG picture file (any of its layouts) into a CPU texture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/core/ReadStream.h"
#include "Engine/render/Texture.h"

namespace engine {

// Decodes a whole picture file held in memory into RGBA pixels, as the textures below do; false
// (with a warning in the log) when it cannot: a file that is not a PNG, or a damaged one. Any thread.
bool DecodePicture(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& pixels);
// Reads the whole stream as a picture; null (and a warning in the log) when it cannot be decoded.
// The texture can decode its pixels again once they are dropped (Texture::redecode).
std::shared_ptr<Texture> LoadTextureFromStream(ReadStream& stream);
// The same, but a PNG is only sized from its header: its pixels are decoded when first asked for
// (Texture::Pixels). For runs that may never draw the picture.
std::shared_ptr<Texture> LoadTextureOnDemand(ReadStream& stream);
// The same over a file on disk; null when it is missing or cannot be decoded.
std::shared_ptr<Texture> LoadTextureFromFile(const std::filesystem::path& path);

}  // namespace engine
