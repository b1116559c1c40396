#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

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

// The writer's file as another PNG reader (SDL2_image, which only the tests link) sees it: the
// same bytes, so that a fault shared by the writer and the game's own decoder cannot hide.
TEST(Png, WrittenFileReadsBackTheSameInAnotherDecoder) {
    PixelImage img(17, 5);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = static_cast<uint8_t>(i * 29 + i / 3);
    const auto path = test::OutputDir() / "roundtrip-reference.png";
    ASSERT_TRUE(WritePng(path, img));
    SDL_Surface* read = IMG_Load(path.string().c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(read);
    ASSERT_NE(rgba, nullptr);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        pixels.insert(pixels.end(), row, row + static_cast<size_t>(rgba->w) * 4);
    }
    EXPECT_EQ(rgba->w, 17);
    EXPECT_EQ(rgba->h, 5);
    SDL_FreeSurface(rgba);
    EXPECT_EQ(pixels, img.pixels);
}

// Only PNG pictures are read: another format (here a bitmap) and a damaged PNG are refused,
// each with a warning that says why.
TEST(Picture, AnotherFormatOrADamagedPngIsRefusedWithTheReason) {
    test::RenderWorld w;
    std::vector<LogRecord> logs;
    w.world.log().AddSink([&](const LogRecord& r) { logs.push_back(r); });

    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    const auto bmp = test::OutputDir() / "rgb24.bmp";
    ASSERT_EQ(SDL_SaveBMP(rgb, bmp.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(rgb);
    EXPECT_EQ(LoadTextureFromFile(bmp), nullptr);

    const auto png = test::OutputDir() / "to-damage.png";
    ASSERT_TRUE(WritePng(png, PixelImage(4, 4, Color::Red())));
    auto stream = OpenFileStream(png);
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> bytes = ReadAll(*stream);
    const auto idat = std::search(bytes.begin(), bytes.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, bytes.end());
    idat[6] ^= 0x10;  // inside the compressed data
    auto damaged = OpenMemoryStream(bytes);
    EXPECT_EQ(LoadTextureFromStream(*damaged), nullptr);

    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].level, LogLevel::Warning);
    EXPECT_NE(logs[0].message.find("not a PNG"), std::string::npos) << logs[0].message;
    EXPECT_EQ(logs[1].level, LogLevel::Warning);
    // libpng's own word for the damage it met first.
    const std::string prefix = "Cannot decode picture: ";
    EXPECT_EQ(logs[1].message.rfind(prefix, 0), 0u) << logs[1].message;
    EXPECT_GT(logs[1].message.size(), prefix.size() + 3) << logs[1].message;
    EXPECT_EQ(logs[1].message.find("not a PNG"), std::string::npos) << logs[1].message;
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
