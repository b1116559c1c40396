// Pictures in the browser build: decoded by stb_image from the packed bytes, as RGBA. The
// file's bytes stay with the texture, so that its pixels can be decoded again once dropped
// (after the GPU has its copy), and a PNG loaded on demand is only sized from its header.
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

namespace {
// The largest side a picture may have: what the decoder would be asked to hold.
constexpr int kLargest = 1 << 14;
}  // namespace

bool DecodePicture(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& pixels) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Debug::LogWarning("Cannot decode picture: the file is empty or too large");
        return false;
    }
    const auto size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) || w <= 0 || h <= 0 || w > kLargest ||
        h > kLargest) {
        Debug::LogWarning(std::string("Cannot decode picture: ") + stbi_failure_reason());
        return false;
    }
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!decoded) {
        Debug::LogWarning(std::string("Cannot decode picture: ") + stbi_failure_reason());
        return false;
    }
    width = w;
    height = h;
    pixels.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
    return true;
}

namespace {

// The size a PNG file announces in its header, without decoding it.
bool PngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    int w = 0, h = 0, channels = 0;
    if (bytes.size() < 33 || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        std::memcmp(bytes.data(), "\x89PNG", 4) != 0 ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        return false;
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return false;
    width = w;
    height = h;
    return true;
}

void KeepRedecodable(Texture& tex, std::shared_ptr<const std::vector<uint8_t>> bytes) {
    const int w = tex.width, h = tex.height;
    tex.redecode = [bytes = std::move(bytes), w, h](std::vector<uint8_t>& out) {
        int dw = 0, dh = 0;
        return DecodePicture(*bytes, dw, dh, out) && dw == w && dh == h;
    };
}

}  // namespace

std::shared_ptr<Texture> LoadTextureFromStream(ReadStream& stream) {
    auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadAll(stream));
    auto tex = std::make_shared<Texture>();
    if (!DecodePicture(*bytes, tex->width, tex->height, tex->pixels)) return nullptr;
    KeepRedecodable(*tex, std::move(bytes));
    return tex;
}

std::shared_ptr<Texture> LoadTextureOnDemand(ReadStream& stream) {
    auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadAll(stream));
    auto tex = std::make_shared<Texture>();
    if (!PngSize(*bytes, tex->width, tex->height)) {
        // Not a PNG we can size from its header: decoded now.
        if (!DecodePicture(*bytes, tex->width, tex->height, tex->pixels)) return nullptr;
    }
    KeepRedecodable(*tex, std::move(bytes));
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
