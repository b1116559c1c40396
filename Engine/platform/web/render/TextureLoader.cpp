// Pictures in the browser build: decoded by stb_image from the packed bytes, as RGBA.
#include "Engine/render/TextureLoader.h"

#include <cstring>
#include <string>

#include "Engine/core/Log.h"

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {

std::shared_ptr<Texture> LoadTextureFromStream(ReadStream& stream) {
    std::vector<uint8_t> bytes = ReadAll(stream);
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Debug::LogWarning("Cannot decode picture: the file is empty or too large");
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!decoded) {
        Debug::LogWarning(std::string("Cannot decode picture: ") + stbi_failure_reason());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->pixels.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
    return tex;
}

std::shared_ptr<Texture> LoadTextureFromFile(const std::filesystem::path& path) {
    auto stream = OpenFileStream(path);
    if (!stream) {
        Debug::LogWarning("Cannot open picture " + path.string());
        return nullptr;
    }
    return LoadTextureFromStream(*stream);
}

}  // namespace engine
