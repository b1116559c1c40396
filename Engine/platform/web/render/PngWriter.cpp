// PNG files in the browser build (screenshots into the page's file system): stb_image_write.
#include "Engine/render/PngWriter.h"

#include <string>
#include <system_error>

#include "Engine/core/Log.h"

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>

namespace engine {

namespace {
// Called by the encoder with pieces of the file; context is the string that collects them, in
// order.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

bool WritePng(const std::filesystem::path& path, const PixelImage& image) {
    // The encoder reads width * height * 4 bytes without knowing the buffer's length, so a short
    // buffer is refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Debug::LogWarning("Cannot write an empty image to " + path.string());
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code ec;
        // A failure is not reported here: if the folder is missing, opening the file below fails
        // and is logged.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::string encoded;
    // The picture is encoded completely in memory before the file is opened, so a failed encoding
    // leaves an existing file as it was.
    if (!stbi_write_png_to_func(&Append, &encoded, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        Debug::LogWarning("Cannot encode " + path.string());
        return false;
    }
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    bool ok = f && std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
    // Closing writes out what is still buffered and can fail too, so its result counts. It stands
    // first in the condition so that the file is closed even after a short write.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) Debug::LogWarning("Cannot write " + path.string());
    return ok;
}

}  // namespace engine
