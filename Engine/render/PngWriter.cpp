/*
 * Encodes an image to PNG bytes in memory and then hands them to an atomic file replace. WritePng
 * checks the image, EncodePng owns the libpng structures, and WriteRows does the calls that may
 * fail by a jump. All failures come back as false with a text in `error`, which WritePng logs with
 * the path.
 */
#include "Engine/render/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <system_error>

#include "Engine/core/Log.h"
#include "Engine/persist/AtomicWrite.h"

namespace engine {

namespace {

// The PNG is made whole in memory first, appended to a byte string.
void AppendBytes(png_structp png, png_bytep data, size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void NoFlush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    // The message has to be stored before the jump, which does not return here.
    if (error) *error = message ? message : "encoder failed";
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Only trivially destructible locals live here: libpng may leave this function by longjmp.
bool WriteRows(png_structp png, png_infop info, const PixelImage& image, std::string& bytes) {
    // Zero on the first pass; an error in any call below lands here again with 1. `bytes` may then
    // hold part of a picture, which WritePng drops.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding: 3 pixels wide means 12 bytes a row.
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * row);
    png_write_end(png, nullptr);
    return true;
}

bool EncodePng(const PixelImage& image, std::string& bytes, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    const bool ok = info && WriteRows(png, info, image, bytes);
    if (!info) error = "out of memory";
    // Reached after success and failure alike, since WriteRows turns the jump into a plain return.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const PixelImage& image) {
    // The encoder reads height rows of width * 4 bytes straight from the buffer, so a shorter one
    // must be refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Debug::LogWarning("Cannot write an empty image to " + path.string());
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code ec;
        // With `ec` a failure does not throw, and the result is not tested here.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::string bytes, error;
    if (!EncodePng(image, bytes, error)) {
        Debug::LogWarning("Cannot write " + path.string() + ": " + error);
        return false;
    }
    // Whole or not at all: a full disk leaves no cut picture behind (nor an empty one).
    if (!atomic_write::Replace(path, bytes, atomic_write::kShared, error)) {
        Debug::LogWarning("Cannot write " + path.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
