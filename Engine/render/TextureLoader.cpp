#include "Engine/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "Engine/core/Log.h"
#include "Engine/render/PngRows.h"

namespace engine {

namespace {

// The size a PNG file announces in its header, without decoding it.
bool PngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 33 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    constexpr uint32_t kLargest = 1u << 14;  // what the decoder would be asked to hold
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

bool DecodePicture(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& pixels) {
    // The common PNG layouts straight into the pixels, without SDL's surface and a copy of it.
    if (int w = 0, h = 0; PngSize(bytes, w, h)) {
        const size_t row = static_cast<size_t>(w) * 4;
        pixels.resize(row * static_cast<size_t>(h));
        if (DecodePngRows(bytes, w, h, pixels.data(), row)) {
            width = w;
            height = h;
            return true;
        }
    }
    return DecodePictureGeneral(bytes, width, height, pixels);
}

bool DecodePictureGeneral(const std::vector<uint8_t>& bytes, int& width, int& height,
                          std::vector<uint8_t>& pixels) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);  // closes rw
    if (!decoded) {
        Debug::LogWarning(std::string("Cannot decode picture: ") + IMG_GetError());
        return false;
    }
    // One layout for every source format: RGBA bytes in memory order; a colour key becomes alpha.
    // Pictures with alpha usually decode in that layout already and skip the conversion.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(decoded)) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) {
            Debug::LogWarning(std::string("Cannot convert picture: ") + SDL_GetError());
            return false;
        }
    }
    width = rgba->w;
    height = rgba->h;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    if (static_cast<size_t>(rgba->pitch) == row) {
        pixels.assign(src, src + row * static_cast<size_t>(rgba->h));
    } else {
        pixels.resize(row * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&pixels[y * row], src + static_cast<size_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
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
