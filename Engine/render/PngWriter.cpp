#include "Engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <system_error>

#include "Engine/core/Log.h"

namespace engine {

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
    bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Debug::LogWarning("Cannot write " + path.string() + ": " + IMG_GetError());
    return ok;
}

}  // namespace engine
