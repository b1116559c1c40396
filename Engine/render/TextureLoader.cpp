#include "Engine/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "Engine/core/Log.h"

namespace engine {

namespace {

// SDL_RWops callbacks that forward to the engine stream, so the decoder never sees a path.
ReadStream& StreamOf(SDL_RWops* rw) {
    return *static_cast<ReadStream*>(rw->hidden.unknown.data1);
}

Sint64 RwSize(SDL_RWops* rw) {
    return StreamOf(rw).Size();
}

Sint64 RwSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    ReadStream& s = StreamOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.Tell() : s.Size();
    if (!s.Seek(base + offset)) return -1;
    return s.Tell();
}

size_t RwRead(SDL_RWops* rw, void* dst, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    int64_t got = StreamOf(rw).Read(dst, static_cast<int64_t>(size * count));
    return got <= 0 ? 0 : static_cast<size_t>(got) / size;
}

size_t RwWrite(SDL_RWops*, const void*, size_t, size_t) {
    return 0;
}

int RwClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::shared_ptr<Texture> LoadTextureFromStream(ReadStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = RwSize;
    rw->seek = RwSeek;
    rw->read = RwRead;
    rw->write = RwWrite;
    rw->close = RwClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;

    SDL_Surface* decoded = IMG_Load_RW(rw, 1);  // closes rw
    if (!decoded) {
        Debug::LogWarning(std::string("Cannot decode picture: ") + IMG_GetError());
        return nullptr;
    }
    // One layout for every source format: RGBA bytes in memory order; a colour key becomes alpha.
    // Pictures with alpha usually decode in that layout already and skip the conversion.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(decoded)) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) {
            Debug::LogWarning(std::string("Cannot convert picture: ") + SDL_GetError());
            return nullptr;
        }
    }
    auto tex = std::make_shared<Texture>();
    tex->width = rgba->w;
    tex->height = rgba->h;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    if (static_cast<size_t>(rgba->pitch) == row) {
        tex->pixels.assign(src, src + row * static_cast<size_t>(rgba->h));
    } else {
        tex->pixels.resize(row * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&tex->pixels[y * row], src + static_cast<size_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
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
