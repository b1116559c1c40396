#include "Engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <system_error>

#include "Engine/core/Log.h"
#include "Engine/persist/AtomicWrite.h"

namespace engine {

namespace {

// An SDL stream that appends to a byte string, so that the PNG is made whole in memory first.
struct GrowingBuffer {
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto* bytes = static_cast<std::string*>(rw->hidden.unknown.data1);
        bytes->append(static_cast<const char*>(data), size * count);
        return count;
    }
    static Sint64 Size(SDL_RWops* rw) {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    }
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        // The encoder only ever asks where it is; it never moves back.
        return (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) ? Size(rw) : -1;
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int Close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
    static SDL_RWops* Open(std::string& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->size = &Size;
        rw->seek = &Seek;
        rw->read = &Read;
        rw->write = &Write;
        rw->close = &Close;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        return rw;
    }
};

}  // namespace

bool WritePng(const std::filesystem::path& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Debug::LogWarning("Cannot write an empty image to " + path.string());
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // The surface only borrows the pixels; the PNG encoder reads them.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Debug::LogWarning(std::string("Cannot wrap image: ") + SDL_GetError());
        return false;
    }
    std::string bytes;
    SDL_RWops* rw = GrowingBuffer::Open(bytes);
    bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        Debug::LogWarning("Cannot write " + path.string() + ": " + IMG_GetError());
        return false;
    }
    // Whole or not at all: a full disk leaves no cut picture behind (nor an empty one).
    std::string error;
    if (!atomic_write::Replace(path, bytes, atomic_write::kShared, error)) {
        Debug::LogWarning("Cannot write " + path.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
