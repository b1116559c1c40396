// The PNG row decoder against the general picture decoder: the same bytes for the layouts it
// takes (the game's own pictures among them), a clear refusal for the others and for damage.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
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

// The general decoder's pixels of the file.
std::vector<uint8_t> GeneralDecode(const std::vector<uint8_t>& file) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    return DecodePictureGeneral(file, w, h, pixels) ? pixels : std::vector<uint8_t>();
}

// What a texture loaded from the file holds: the row decoder's pixels where it takes the file.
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

TEST(PngRows, RgbAndRgbaPicturesComeOutAsTheGeneralDecoderGivesThem) {
    struct Case {
        const char* name;
        png_uint_32 format;
        bool taken;
    };
    const Case cases[] = {
        {"rgba", PNG_FORMAT_RGBA, true},
        {"rgb", PNG_FORMAT_RGB, true},
        {"grey", PNG_FORMAT_GRAY, false},
        {"grey-alpha", PNG_FORMAT_GA, false},
        {"rgba-16-bit", PNG_FORMAT_LINEAR_RGB_ALPHA, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = WriteTestPng(37, 23, c.format);
        std::vector<uint8_t> rows;
        bool paddingKept = false;
        EXPECT_EQ(DecodeWithPadding(file, 37, 23, rows, paddingKept), c.taken) << c.name;
        const std::vector<uint8_t> general = GeneralDecode(file);
        ASSERT_EQ(general.size(), 37u * 23u * 4u) << c.name;
        EXPECT_EQ(LoadedPixels(file), general) << c.name << ": a loaded texture, whichever decoder took it";
        if (!c.taken) continue;
        EXPECT_EQ(rows, GeneralDecode(file)) << c.name;
        EXPECT_TRUE(paddingKept) << c.name;
    }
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
        const std::vector<uint8_t> want = GeneralDecode(file);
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
