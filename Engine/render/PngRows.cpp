#include "Engine/render/PngRows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace engine {

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > r->size - r->at) png_error(png, "truncated");
    std::memcpy(out, r->data + r->at, count);
    r->at += count;
}

// libpng reports errors by jumping back to the setjmp below; warnings are of no use here.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Only trivially destructible locals live here: libpng may leave this function by longjmp.
bool ReadRows(png_structp png, png_infop info, int width, int height, uint8_t* rows, size_t pitch) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height) || depth != 8 ||
        interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        return false;
    if (colour == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque, as the general decoder makes it
    else if (colour != PNG_COLOR_TYPE_RGB_ALPHA)
        return false;
    png_read_update_info(png, info);
    for (int y = 0; y < height; ++y)
        png_read_row(png, rows + static_cast<size_t>(y) * pitch, nullptr);
    return true;
}

}  // namespace

bool DecodePngRows(const std::vector<uint8_t>& file, int width, int height, uint8_t* rows, size_t pitch) {
    if (width <= 0 || height <= 0 || pitch < static_cast<size_t>(width) * 4 ||
        png_sig_cmp(file.data(), 0, file.size() < 8 ? file.size() : 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{file.data(), file.size(), 0};
    bool ok = false;
    if (info) {
        png_set_read_fn(png, &reader, ReadBytes);
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_IGNORE_ADLER32)
        // Every chunk's CRC is still checked, damage in the picture data among it; the stream's
        // own checksum over all the decoded bytes adds nothing to that and costs a pass over them.
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        ok = ReadRows(png, info, width, height, rows, pitch);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

}  // namespace engine
