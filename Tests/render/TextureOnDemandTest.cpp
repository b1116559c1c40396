// Pictures whose pixels come and go: sized from the PNG header and decoded when first asked for,
// dropped and decoded again to the same bytes, and a body that turns out to be broken.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Engine/core/ReadStream.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/SoftwareRasterizer.h"
#include "Engine/render/TextureLoader.h"
#include "OutputDir.h"

namespace engine {
namespace {

// A 3 × 2 picture with a different colour in every pixel, written as a PNG.
std::filesystem::path SamplePng() {
    PixelImage img(3, 2);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = static_cast<uint8_t>(i * 11 + 5);
    const auto path = test::OutputDir() / "on-demand-sample.png";
    EXPECT_TRUE(WritePng(path, img));
    return path;
}

std::shared_ptr<Texture> LoadOnDemand(const std::filesystem::path& path) {
    auto stream = OpenFileStream(path);
    return stream ? LoadTextureOnDemand(*stream) : nullptr;
}

TEST(TextureOnDemand, IsSizedAtOnceAndDecodesTheSamePixelsWhenFirstAsked) {
    const auto path = SamplePng();
    auto eager = LoadTextureFromFile(path);
    auto lazy = LoadOnDemand(path);
    ASSERT_TRUE(eager && lazy);
    EXPECT_EQ(lazy->width, 3);
    EXPECT_EQ(lazy->height, 2);
    EXPECT_FALSE(lazy->hasPixels()) << "nothing decoded before anyone asks";
    EXPECT_EQ(lazy->Pixels(), eager->pixels);
    EXPECT_TRUE(lazy->hasPixels());
}

TEST(TextureOnDemand, DroppedPixelsComeBackIdentical) {
    auto tex = LoadTextureFromFile(SamplePng());
    ASSERT_TRUE(tex);
    const std::vector<uint8_t> before = tex->pixels;
    ASSERT_TRUE(tex->DropPixels());
    EXPECT_FALSE(tex->hasPixels());
    EXPECT_EQ(tex->Pixels(), before);
}

TEST(TextureOnDemand, PixelsMadeInCodeAreNeverDropped) {
    Texture t;
    t.width = t.height = 1;
    t.pixels = {1, 2, 3, 4};
    EXPECT_FALSE(t.DropPixels()) << "nothing could make them again";
    EXPECT_EQ(t.Pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(TextureOnDemand, ABrokenBodyBehindAGoodHeaderDrawsNothing) {
    const auto good = SamplePng();
    std::ifstream in(good, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(40);  // the header and the start of the first chunk after it
    const auto broken = test::OutputDir() / "on-demand-broken.png";
    std::ofstream(broken, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    auto tex = LoadOnDemand(broken);
    ASSERT_TRUE(tex) << "the header alone gives the size";
    EXPECT_TRUE(tex->Pixels().empty());

    DrawList list;
    list.width = list.height = 4;
    list.clearColor = Color(0, 0, 1, 1);
    DrawQuad q;
    q.texture = tex;
    q.v = {DrawVertex{0, 0, 0, 1, Color::White()}, DrawVertex{4, 0, 1, 1, Color::White()},
           DrawVertex{4, 4, 1, 0, Color::White()}, DrawVertex{0, 4, 0, 0, Color::White()}};
    list.quads.push_back(q);
    const PixelImage img = SoftwareRasterizer{}.Render(list);
    EXPECT_EQ(img.AtScreen(2, 2), (Rgba8{0, 0, 255, 255})) << "no white box for a picture that cannot be had";
}

TEST(TextureOnDemand, WhatIsNotAPngHeaderIsRefused) {
    const auto path = test::OutputDir() / "on-demand-not-png.png";
    std::ofstream(path, std::ios::binary) << "not a picture at all, just some words in a file";
    EXPECT_EQ(LoadOnDemand(path), nullptr);
}

}  // namespace
}  // namespace engine
