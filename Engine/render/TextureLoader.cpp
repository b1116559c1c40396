#include "Engine/render/TextureLoader.h"

#include <cstring>
#include <string>

#include "Engine/core/Log.h"
#include "Engine/render/PngRows.h"

namespace engine {

bool DecodePicture(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& pixels) {
    // Straight into the pixels: the game's pictures are PNG files, in whatever layout.
    int w = 0, h = 0;
    std::string error = "not a PNG file, or one of a size beyond what is decoded";
    if (PngSize(bytes, w, h)) {
        const size_t row = static_cast<size_t>(w) * 4;
        pixels.resize(row * static_cast<size_t>(h));
        if (DecodePngRows(bytes, w, h, pixels.data(), row, error)) {
            width = w;
            height = h;
            return true;
        }
        pixels.clear();
    }
    Debug::LogWarning("Cannot decode picture: " + error);
    return false;
}

namespace {

// The file's bytes stay with the texture (a few percent of its pixels), so that its pixels can
// be decoded again after they were dropped.
void KeepRedecodable(Texture& tex, std::shared_ptr<const std::vector<uint8_t>> bytes) {
    const int w = tex.width, h = tex.height;
    if (int pw = 0, ph = 0; PngSize(*bytes, pw, ph))
        tex.decodeInto = [bytes, w, h](uint8_t* rows, size_t pitch) {
            return DecodePngRows(*bytes, w, h, rows, pitch);
        };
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
        // Not a PNG that can be sized from its header: refused now, with the reason in the log.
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
