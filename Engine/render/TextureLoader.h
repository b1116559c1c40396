#pragma once
// Decodes a picture file (PNG, and whatever else SDL2_image reads) into a CPU texture.
#include <filesystem>
#include <memory>

#include "Engine/core/ReadStream.h"
#include "Engine/render/Texture.h"

namespace engine {

// Reads the whole stream as a picture; null (and a warning in the log) when it cannot be decoded.
std::shared_ptr<Texture> LoadTextureFromStream(ReadStream& stream);
// The same over a file on disk; null when it is missing or cannot be decoded.
std::shared_ptr<Texture> LoadTextureFromFile(const std::filesystem::path& path);

}  // namespace engine
