// The PNG decoder against SDL2_image, which the game no longer links but which stays the
// reference here: the same bytes for every PNG layout (the game's own pictures among them), and
// a clear refusal of damage and of other sizes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/core/ReadStream.h"
#include "Engine/render/PngRows.h"
#include "Engine/render/TextureLoader.h"

namespace engine {
namespace {

// A PNG of `format` (one of libpng's PNG_FORMAT_*), its samples a pattern with every value.
std::vector<uint8_t> WriteTestPng(int width, int height, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    std::vector<uint8_t> samples(PNG_IMAGE_SIZE(image));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(i * 37 + i / 7);
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr));
    std::vector<uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, samples.data(), 0, nullptr));
    file.resize(size);
    return file;
}

// A layout that the simplified writer above cannot make: any colour type and bit depth, a
// palette, a transparent colour or palette alphas, interlacing, a gamma chunk.
struct Layout {
    const char* name;
    int colour;
    int depth;
    bool interlaced = false;
    int transparent = -1;        // grey or RGB: this sample value (every channel) is transparent
    int paletteAlphas = 0;       // palette: this many entries get alphas from a ramp
    bool oneClearEntry = false;  // palette: only entry 1 transparent, the others opaque
    double gamma = 0;            // written as a gAMA chunk when not 0
};

void AppendTo(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void NoFlush(png_structp) {}

size_t RowBytes(const Layout& l, int width) {
    const int channels =
        (l.colour & PNG_COLOR_MASK_PALETTE)
            ? 1
            : ((l.colour & PNG_COLOR_MASK_COLOR) ? 3 : 1) + ((l.colour & PNG_COLOR_MASK_ALPHA) ? 1 : 0);
    return (static_cast<size_t>(width) * channels * l.depth + 7) / 8;
}

// Every byte value, and runs of the transparent value's low byte long enough to hold whole
// pixels, so that a transparent colour is met (for 16 bits, its low byte as a high byte too).
std::vector<uint8_t> PatternRows(const Layout& l, int width, int height) {
    std::vector<uint8_t> rows(RowBytes(l, width) * static_cast<size_t>(height));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<uint8_t>((i / 16) % 3 == 0 ? l.transparent : static_cast<int>(i * 37 + i / 7));
    return rows;
}

bool WriteLayout(png_structp png, png_infop info, const Layout& l, int width, int height,
                 const std::vector<uint8_t>& rows, std::vector<uint8_t>& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, AppendTo, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), l.depth,
                 l.colour, l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int entries = l.colour == PNG_COLOR_TYPE_PALETTE ? 1 << l.depth : 0;
    png_color palette[256];
    png_byte alphas[256];
    for (int i = 0; i < entries; ++i) {
        palette[i] = {static_cast<png_byte>(i * 53), static_cast<png_byte>(255 - i * 7),
                      static_cast<png_byte>(i * 3)};
        alphas[i] = l.oneClearEntry ? (i == 1 ? 0 : 255) : static_cast<png_byte>(i * 41);
    }
    if (entries) png_set_PLTE(png, info, palette, entries);
    if (entries && (l.paletteAlphas > 0 || l.oneClearEntry))
        png_set_tRNS(png, info, alphas, l.oneClearEntry ? 4 : std::min(l.paletteAlphas, entries), nullptr);
    if (l.transparent >= 0) {
        png_color_16 key{};
        key.gray = key.red = key.green = key.blue = static_cast<png_uint_16>(l.transparent);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (l.gamma > 0) png_set_gAMA(png, info, l.gamma);
    png_write_info(png, info);
    const size_t rowBytes = RowBytes(l, width);
    std::vector<png_bytep> pointers(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        pointers[static_cast<size_t>(y)] = const_cast<png_bytep>(&rows[static_cast<size_t>(y) * rowBytes]);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    return true;
}

std::vector<uint8_t> WriteLayoutPng(const Layout& l, int width, int height,
                                    const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = info && WriteLayout(png, info, l, width, height, rows, out);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    EXPECT_TRUE(ok) << l.name;
    return ok ? out : std::vector<uint8_t>();
}

std::vector<uint8_t> WriteLayoutPng(const Layout& l, int width, int height) {
    return WriteLayoutPng(l, width, height, PatternRows(l, width, height));
}

// The same grey samples as grey+alpha (at least 8 bits a sample), clear exactly where a sample
// equals the transparent value at full precision.
std::vector<uint8_t> GreyKeyAsGreyAlpha(const Layout& grey, int width, int height) {
    const std::vector<uint8_t> rows = PatternRows(grey, width, height);
    const Layout ga{"grey+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, std::max(8, grey.depth), grey.interlaced};
    const size_t in = RowBytes(grey, width);
    std::vector<uint8_t> out;
    const int top = (1 << grey.depth) - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* row = &rows[static_cast<size_t>(y) * in];
            int v = 0;
            if (grey.depth == 16) {
                v = row[2 * x] << 8 | row[2 * x + 1];
            } else {
                const int bit = x * grey.depth;
                v = (row[bit / 8] >> (8 - grey.depth - bit % 8)) & top;
            }
            const bool clear = v == grey.transparent;
            if (grey.depth == 16) {
                out.insert(out.end(), {row[2 * x], row[2 * x + 1], static_cast<uint8_t>(clear ? 0 : 0xFF),
                                       static_cast<uint8_t>(clear ? 0 : 0xFF)});
            } else {
                out.insert(out.end(),
                           {static_cast<uint8_t>(v * 255 / top), static_cast<uint8_t>(clear ? 0 : 0xFF)});
            }
        }
    }
    return WriteLayoutPng(ga, width, height, out);
}

// SDL2_image's pixels of the file, turned into RGBA bytes in memory order (a colour key into
// alpha): what the game decoded before it read every PNG through libpng itself.
std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& file) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return {};
    std::vector<uint8_t> pixels;
    SDL_LockSurface(rgba);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* r = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        pixels.insert(pixels.end(), r, r + row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

// What a texture loaded from the file holds.
std::vector<uint8_t> LoadedPixels(const std::vector<uint8_t>& file) {
    auto stream = OpenMemoryStream(file);
    auto tex = LoadTextureFromStream(*stream);
    return tex ? tex->pixels : std::vector<uint8_t>();
}

// Rows wider than the picture, so that a decoder that ignores the pitch shows it; the padding
// must stay as it was.
constexpr size_t kPad = 12;
constexpr uint8_t kPadByte = 0xA5;

bool DecodeWithPadding(const std::vector<uint8_t>& file, int width, int height, std::vector<uint8_t>& packed,
                       bool& paddingKept) {
    const size_t row = static_cast<size_t>(width) * 4, pitch = row + kPad;
    std::vector<uint8_t> rows(pitch * static_cast<size_t>(height), kPadByte);
    const bool ok = DecodePngRows(file, width, height, rows.data(), pitch);
    packed.clear();
    paddingKept = true;
    for (int y = 0; y < height; ++y) {
        const uint8_t* r = &rows[static_cast<size_t>(y) * pitch];
        packed.insert(packed.end(), r, r + row);
        for (size_t i = row; i < pitch; ++i)
            paddingKept = paddingKept && r[i] == kPadByte;
    }
    return ok;
}

TEST(PngRows, EveryLayoutComesOutAsTheReferenceDecoderGivesIt) {
    const png_uint_32 formats[] = {
        PNG_FORMAT_RGBA,    PNG_FORMAT_RGB, PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_LINEAR_RGB_ALPHA,
        PNG_FORMAT_LINEAR_Y};
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (png_uint_32 f : formats)
        files.emplace_back("simplified writer, format " + std::to_string(f), WriteTestPng(37, 23, f));
    constexpr int kPalette = PNG_COLOR_TYPE_PALETTE, kGrey = PNG_COLOR_TYPE_GRAY, kRgb = PNG_COLOR_TYPE_RGB;
    const Layout layouts[] = {
        {"palette 8-bit", kPalette, 8},
        {"palette 4-bit", kPalette, 4},
        {"palette 2-bit interlaced", kPalette, 2, true},
        {"palette 1-bit", kPalette, 1},
        {"palette with alphas for some entries", kPalette, 8, false, -1, 100},
        {"palette with alphas, 4-bit interlaced", kPalette, 4, true, -1, 16},
        {"palette with one clear entry", kPalette, 2, false, -1, 0, true},
        {"grey 1-bit", kGrey, 1},
        {"grey 2-bit", kGrey, 2},
        {"grey 4-bit interlaced", kGrey, 4, true},
        {"grey 16-bit", kGrey, 16},
        {"grey+alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey+alpha 16-bit interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"RGB interlaced", kRgb, 8, true},
        {"RGB 16-bit", kRgb, 16},
        {"RGB with a transparent colour", kRgb, 8, false, 0x6C},
        {"RGB with a transparent colour, interlaced", kRgb, 8, true, 0x30},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"RGB with a linear gamma", kRgb, 8, false, -1, 0, false, 1.0},
        {"palette with a gamma of 1/2.2", kPalette, 8, false, -1, 0, false, 1 / 2.2},
        {"grey+alpha with a gamma of 1/1.8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, -1, 0, false, 1 / 1.8},
    };
    for (const Layout& l : layouts)
        files.emplace_back(l.name, WriteLayoutPng(l, 37, 23));
    for (const auto& [name, file] : files) {
        const std::vector<uint8_t> want = ReferenceDecode(file);
        ASSERT_EQ(want.size(), 37u * 23u * 4u) << name;
        std::vector<uint8_t> rows;
        bool paddingKept = false;
        EXPECT_TRUE(DecodeWithPadding(file, 37, 23, rows, paddingKept)) << name;
        EXPECT_TRUE(paddingKept) << name;
        EXPECT_EQ(rows, want) << name;
        EXPECT_EQ(LoadedPixels(file), want) << name << ": a loaded texture";
    }
}

// SDL2_image turned a grey picture with a transparent value into other colours altogether (its
// grey+alpha samples read as 16-bit RGB): such a picture comes out as the same samples stored as
// grey+alpha instead, clear where a sample is the transparent value.
TEST(PngRows, AGreyPictureWithATransparentValueIsClearExactlyThere) {
    const Layout layouts[] = {
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, 0x6C},
        {"grey 16-bit, matched at full precision", PNG_COLOR_TYPE_GRAY, 16, false, 0x6C6C},
        {"grey 2-bit interlaced", PNG_COLOR_TYPE_GRAY, 2, true, 0x2},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, 0x0},
    };
    for (const Layout& l : layouts) {
        const std::vector<uint8_t> want = ReferenceDecode(GreyKeyAsGreyAlpha(l, 37, 23));
        ASSERT_EQ(want.size(), 37u * 23u * 4u) << l.name;
        size_t clear = 0;
        for (size_t i = 3; i < want.size(); i += 4)
            clear += want[i] == 0;
        ASSERT_GT(clear, 0u) << l.name << ": the pattern meets the transparent value";
        ASSERT_LT(clear, want.size() / 4) << l.name;
        const std::vector<uint8_t> file = WriteLayoutPng(l, 37, 23);
        std::vector<uint8_t> rows;
        bool paddingKept = false;
        EXPECT_TRUE(DecodeWithPadding(file, 37, 23, rows, paddingKept)) << l.name;
        EXPECT_EQ(rows, want) << l.name;
        EXPECT_EQ(LoadedPixels(file), want) << l.name;
    }
}

// SDL2_image matched a 16-bit picture's transparent colour by its low bytes against the samples'
// high bytes, clearing pixels of other colours: it is clear exactly where its samples are that
// colour, at full precision.
TEST(PngRows, A16BitRgbPictureWithATransparentColourIsClearExactlyThere) {
    const Layout rgb{"RGB 16-bit with a transparent colour", PNG_COLOR_TYPE_RGB, 16, false, 0x6C6C};
    const Layout rgba{"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16};
    // Every third pixel is the colour; the next has its high bytes only; the rest vary.
    std::vector<uint8_t> samples, withAlpha;
    for (int p = 0; p < 37 * 23; ++p) {
        uint8_t px[6];
        for (int b = 0; b < 6; ++b)
            px[b] = p % 3 == 0   ? 0x6C
                    : p % 3 == 1 ? (b % 2 ? 0x00 : 0x6C)
                                 : static_cast<uint8_t>(p * 37 + b * 11);
        samples.insert(samples.end(), px, px + 6);
        withAlpha.insert(withAlpha.end(), px, px + 6);
        withAlpha.insert(withAlpha.end(), 2, static_cast<uint8_t>(p % 3 == 0 ? 0 : 0xFF));
    }
    const std::vector<uint8_t> file = WriteLayoutPng(rgb, 37, 23, samples);
    const std::vector<uint8_t> want = ReferenceDecode(WriteLayoutPng(rgba, 37, 23, withAlpha));
    ASSERT_EQ(want.size(), 37u * 23u * 4u);
    std::vector<uint8_t> rows;
    bool paddingKept = false;
    EXPECT_TRUE(DecodeWithPadding(file, 37, 23, rows, paddingKept));
    EXPECT_EQ(rows, want);
    EXPECT_EQ(LoadedPixels(file), want);
    EXPECT_EQ(rows[4 + 3], 0xFF) << "high bytes alone are another colour";
}

TEST(PngSize, ReadsThePictureSizeFromAPngHeader) {
    std::vector<uint8_t> head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    4,    0x38, 0, 0, 7, 0x80,
                                 8,    6,   0,   0,   0,    0,    0,    0,    0};  // the rest of the chunk
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(head, w, h));
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> changes;
    };
    const Case cases[] = {{"not a PNG", {{1, 'J'}}},
                          {"no header chunk first", {{12, 'X'}}},
                          {"no width", {{18, 0}, {19, 0}}},
                          {"wider than any picture", {{16, 0x7f}}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = head;
        for (const auto& [at, value] : c.changes)
            bad[at] = value;
        EXPECT_FALSE(PngSize(bad, w, h)) << c.what;
    }
    EXPECT_FALSE(PngSize(std::vector<uint8_t>(head.begin(), head.begin() + 23), w, h)) << "cut short";
}

TEST(PngRows, RefusesAWrongSizeATruncatedFileAndOtherFormats) {
    const std::vector<uint8_t> file = WriteTestPng(16, 8, PNG_FORMAT_RGBA);
    std::vector<uint8_t> rows(16 * 8 * 4);
    EXPECT_FALSE(DecodePngRows(file, 16, 9, rows.data(), 16 * 4)) << "another height than the file's";
    EXPECT_FALSE(DecodePngRows(file, 16, 8, rows.data(), 15 * 4)) << "rows narrower than the picture";
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    EXPECT_FALSE(DecodePngRows(cut, 16, 8, rows.data(), 16 * 4)) << "half a file";
    // One byte of the picture data changed, its chunk left as it was: its CRC tells.
    std::vector<uint8_t> damaged = file;
    const auto idat = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, damaged.end());
    idat[8] ^= 0x40;
    EXPECT_FALSE(DecodePngRows(damaged, 16, 8, rows.data(), 16 * 4)) << "damaged picture data";
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    EXPECT_FALSE(DecodePngRows(notPng, 16, 8, rows.data(), 16 * 4));
    EXPECT_FALSE(DecodePngRows({}, 16, 8, rows.data(), 16 * 4));
}

TEST(PngRows, TheGamesPicturesComeOutByteForByte) {
    size_t checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TAMSINE_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        auto stream = OpenFileStream(entry.path());
        ASSERT_TRUE(stream);
        const std::vector<uint8_t> file = ReadAll(*stream);
        const std::vector<uint8_t> want = ReferenceDecode(file);
        ASSERT_FALSE(want.empty()) << entry.path();
        auto sized = OpenMemoryStream(file);
        auto tex = LoadTextureOnDemand(*sized);
        ASSERT_TRUE(tex && tex->decodesInto()) << entry.path();
        std::vector<uint8_t> rows;
        bool paddingKept = false;
        EXPECT_TRUE(DecodeWithPadding(file, tex->width, tex->height, rows, paddingKept)) << entry.path();
        EXPECT_EQ(rows, want) << entry.path();
        EXPECT_EQ(LoadedPixels(file), want) << entry.path();
        EXPECT_TRUE(paddingKept) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0u) << "no pictures found under " << TAMSINE_ASSETS_DIR;
}

}  // namespace
}  // namespace engine
