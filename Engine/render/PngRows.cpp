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
    if (count > r->size - r->at) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->at, count);
    r->at += count;
}

// libpng reports errors by jumping back to the setjmp below, its message kept for the log;
// warnings (an unknown chunk, say) do not stop the picture.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "damaged file";
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// The single transparent colour of an RGB picture, in the 8-bit samples that come out.
struct ColourKey {
    bool on = false;
    uint8_t r = 0, g = 0, b = 0;
};

// Sets libpng up to turn any layout into RGBA8 and returns the transparent colour, if any, that
// is applied after the rows are read.
ColourKey AskForRgba8(png_structp png, png_infop info, int depth, int colour) {
    ColourKey key;
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (depth == 16) png_set_strip_16(png);  // the high byte, not a rounded one
    if (depth < 8) png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        // Each palette entry's own alpha, a fully transparent one keeping its colour.
        if (transparency) png_set_tRNS_to_alpha(png);
    } else if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        // The transparent value matched against the samples as stored, at full precision.
        if (transparency) png_set_tRNS_to_alpha(png);
        png_set_gray_to_rgb(png);
    } else if (transparency && depth == 16) {
        // Matched at full precision, before the samples lose their low bytes.
        png_set_tRNS_to_alpha(png);
    } else if (transparency) {
        png_bytep alphas = nullptr;
        int count = 0;
        png_color_16p value = nullptr;
        png_get_tRNS(png, info, &alphas, &count, &value);
        // Matched against the 8-bit samples as they come out, as such pictures were always
        // shown.
        if (value) {
            key.on = true;
            key.r = static_cast<uint8_t>(value->red);
            key.g = static_cast<uint8_t>(value->green);
            key.b = static_cast<uint8_t>(value->blue);
        }
    }
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || (transparency && !key.on);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque
    return key;
}

void ApplyKey(const ColourKey& key, int width, int height, uint8_t* rows, size_t pitch) {
    for (int y = 0; y < height; ++y) {
        uint8_t* p = rows + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x, p += 4)
            if (p[0] == key.r && p[1] == key.g && p[2] == key.b) p[3] = 0;
    }
}

// Only trivially destructible locals live here: libpng may leave this function by longjmp.
bool ReadRows(png_structp png, png_infop info, int width, int height, uint8_t* rows, size_t pitch,
              std::string& error) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height)) {
        error = "the picture's size is not the one asked for";
        return false;
    }
    const ColourKey key = AskForRgba8(png, info, depth, colour);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        error = "a layout that does not come out as RGBA8";
        return false;
    }
    // An interlaced picture fills the same rows over several passes.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_read_row(png, rows + static_cast<size_t>(y) * pitch, nullptr);
    if (key.on) ApplyKey(key, width, height, rows, pitch);
    return true;
}

}  // namespace

bool DecodePngRows(const std::vector<uint8_t>& file, int width, int height, uint8_t* rows, size_t pitch,
                   std::string& error) {
    if (width <= 0 || height <= 0 || pitch < static_cast<size_t>(width) * 4) {
        error = "rows too small for the picture";
        return false;
    }
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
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
        ok = ReadRows(png, info, width, height, rows, pitch, error);
    } else {
        error = "out of memory";
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

bool DecodePngRows(const std::vector<uint8_t>& file, int width, int height, uint8_t* rows, size_t pitch) {
    std::string unused;
    return DecodePngRows(file, width, height, rows, pitch, unused);
}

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

}  // namespace engine
