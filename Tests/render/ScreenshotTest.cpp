#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Engine/render/PngWriter.h"
#include "Engine/render/SoftwareRasterizer.h"
#include "Engine/render/TextureLoader.h"
#include "OutputDir.h"
#include "RenderWorld.h"
#include "SpriteScene.h"

namespace engine {
namespace {

// The scene's frame, drawn on the CPU, survives a trip through a PNG file with the right
// colours where the rotated, mirrored, flipped, tinted and sorted sprites are.
TEST(Screenshot, SoftwareFrameOfTheSpriteScene) {
    test::RenderWorld w(540, 960);
    test::BuildSpriteScene(w.world);
    const DrawList& list = w.Frame();
    ASSERT_EQ(list.quads.size(), 8u);

    PixelImage frame = SoftwareRasterizer().Render(list);
    const auto path = test::OutputDir() / "sprite-scene-software.png";
    ASSERT_TRUE(WritePng(path, frame));

    auto loaded = LoadTextureFromFile(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->width, 540);
    ASSERT_EQ(loaded->height, 960);
    EXPECT_EQ(loaded->pixels, frame.pixels);
    for (const std::string& f : test::CheckSpriteScene(w.world, test::ImageOf(*loaded), 1))
        ADD_FAILURE() << f;
}

TEST(Png, RoundTripsThroughAMemoryStream) {
    PixelImage img(3, 2);
    const uint8_t px[] = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,
                          10,  20, 30, 40,  255, 255, 255, 255, 1, 2, 3,   4};
    img.pixels.assign(std::begin(px), std::end(px));
    const auto path = test::OutputDir() / "roundtrip.png";
    ASSERT_TRUE(WritePng(path, img));

    auto file = OpenFileStream(path);
    ASSERT_NE(file, nullptr);
    auto memory = OpenMemoryStream(ReadAll(*file));
    auto tex = LoadTextureFromStream(*memory);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    EXPECT_EQ(tex->pixels, img.pixels) << "straight alpha, top row first, byte for byte";
}

// A picture without alpha (here a 24-bit bitmap, whose rows are padded) comes out in the same
// RGBA layout, opaque.
TEST(Picture, WithoutAlphaIsConvertedToOpaqueRgba) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    const uint8_t px[2][9] = {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {10, 20, 30, 40, 50, 60, 70, 80, 90}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch, px[y], 9);
    const auto path = test::OutputDir() / "rgb24.bmp";
    ASSERT_EQ(SDL_SaveBMP(rgb, path.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(rgb);

    auto tex = LoadTextureFromFile(path);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->width, 3);
    ASSERT_EQ(tex->height, 2);
    const std::vector<uint8_t> expected = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
                                           10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};
    EXPECT_EQ(tex->pixels, expected);
}

TEST(Png, FailuresAreReportedNotFatal) {
    test::RenderWorld w;
    std::vector<LogRecord> logs;
    w.world.log().AddSink([&](const LogRecord& r) { logs.push_back(r); });

    auto garbage = OpenMemoryStream({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    EXPECT_EQ(LoadTextureFromStream(*garbage), nullptr);
    EXPECT_EQ(LoadTextureFromFile(test::OutputDir() / "does-not-exist.png"), nullptr);
    EXPECT_FALSE(WritePng(test::OutputDir() / "empty.png", PixelImage()));
    ASSERT_EQ(logs.size(), 3u);
    for (const LogRecord& r : logs)
        EXPECT_EQ(r.level, LogLevel::Warning) << r.message;
}

}  // namespace
}  // namespace engine
