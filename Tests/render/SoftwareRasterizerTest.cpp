/*
 * Renders small hand-made draw lists in software and compares the resulting pixels with values
 * worked out by hand. Rect and ListOf make the input, Render returns an image or fills one passed
 * in, and CountPixels and AtScreen read it back. Screen coordinates have y going up from the
 * bottom row, while the stored rows start at the top. Pixel (x, y) is judged at its centre, (x +
 * 0.5, y + 0.5), which explains most of the expected numbers.
 */
#include <gtest/gtest.h>

#include "Engine/render/SoftwareRasterizer.h"
#include "Engine/render/SpriteFactory.h"

namespace engine {
namespace {

// Corners run anticlockwise from the bottom left. The bottom edge gets v = 1 and the top edge v =
// 0, because texture rows are stored top first; swapping them would draw pictures upside down.
DrawQuad Rect(float x0, float y0, float x1, float y1, Color c, std::shared_ptr<const Texture> tex = nullptr) {
    DrawQuad q;
    q.texture = std::move(tex);
    q.v[0] = {x0, y0, 0, 1, c};
    q.v[1] = {x1, y0, 1, 1, c};
    q.v[2] = {x1, y1, 1, 0, c};
    q.v[3] = {x0, y1, 0, 0, c};
    return q;
}

DrawList ListOf(int w, int h, Color clear, std::initializer_list<DrawQuad> quads) {
    DrawList l;
    l.width = w;
    l.height = h;
    l.clearColor = clear;
    l.quads = quads;
    return l;
}

// Counts exact matches only, so a pixel that is one level off in one channel is left out.
int CountPixels(const PixelImage& img, Rgba8 c) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            n += img.AtScreen(x, y) == c;
    return n;
}

constexpr Rgba8 kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

TEST(SoftwareRasterizer, CoversExactlyThePixelCentresInside) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        int pixels;
    };
    // The thin case spans 5.6 to 6.4, between the centres 5.5 and 6.5, so it covers no column. The
    // one partly off screen is cut to 4 × 3 pixels at the origin.
    const Case cases[] = {
        {"on pixel edges", 10, 20, 30, 25, 20 * 5},
        {"fractional edges", 10.4f, 0, 12.6f, 1, 3},  // centres 10.5, 11.5, 12.5
        {"thinner than a centre", 5.6f, 5, 6.4f, 9, 0},
        {"partly off screen", -10, -10, 4, 3, 4 * 3},
        {"over the whole screen", -100, -100, 100, 100, 64 * 48},
    };
    SoftwareRasterizer r;
    for (const Case& c : cases) {
        PixelImage img =
            r.Render(ListOf(64, 48, Color::Black(), {Rect(c.x0, c.y0, c.x1, c.y1, Color::White())}));
        EXPECT_EQ(CountPixels(img, kWhite), c.pixels) << c.name;
    }
    // The covered range is half open: x from 10 to 30 lights columns 10 to 29, and y from 20 to 25
    // lights rows 20 to 24. Screen row 20 is stored row 48 - 1 - 20 = 27.
    PixelImage img = r.Render(ListOf(64, 48, Color::Black(), {Rect(10, 20, 30, 25, Color::White())}));
    EXPECT_EQ(img.AtScreen(10, 20), kWhite);
    EXPECT_EQ(img.AtScreen(29, 24), kWhite);
    EXPECT_EQ(img.AtScreen(30, 20), kBlack);
    EXPECT_EQ(img.AtScreen(10, 25), kBlack);
    EXPECT_EQ(img.At(10, 48 - 1 - 20), kWhite) << "rows are stored top first";
}

TEST(SoftwareRasterizer, BlendsStraightAlphaOnceEverywhere) {
    SoftwareRasterizer r;
    // A turned square, so the shared diagonal crosses many pixel centres at odd angles.
    DrawQuad q;
    const Color half{1, 0, 0, 0.5f};
    q.v[0] = {32, 4, 0, 0, half};
    q.v[1] = {60, 32, 0, 0, half};
    q.v[2] = {32, 60, 0, 0, half};
    q.v[3] = {4, 32, 0, 0, half};
    PixelImage img = r.Render(ListOf(64, 64, {0, 0, 1, 1}, {q}));
    // Half red over opaque blue: 255 * 0.5 = 127.5 rounds to 128 in both channels, and alpha stays
    // 255.
    const Rgba8 blended{128, 0, 128, 255};
    EXPECT_EQ(img.AtScreen(32, 32), blended);
    // A pixel blended twice would have about 191 red and match neither colour, so the two counts
    // would no longer add up to the whole image.
    int blendedCount = CountPixels(img, blended), untouched = CountPixels(img, {0, 0, 255, 255});
    EXPECT_EQ(blendedCount + untouched, 64 * 64) << "no pixel is blended twice or left half-done";
    EXPECT_NEAR(blendedCount, 28 * 28 * 2, 60) << "the diamond's area";

    // The same quad wound the other way (as a mirrored sprite makes it) covers the same pixels.
    std::swap(q.v[1], q.v[3]);
    PixelImage mirrored = r.Render(ListOf(64, 64, {0, 0, 1, 1}, {q}));
    EXPECT_EQ(mirrored.pixels, img.pixels);
}

TEST(SoftwareRasterizer, SamplesNearestOrBilinear) {
    auto tex = std::make_shared<Texture>();
    tex->width = 2;
    tex->height = 1;
    tex->pixels = {0, 0, 0, 255, 255, 255, 255, 255};
    SoftwareRasterizer r;
    // The quad shares this texture through its pointer, so setting the flag before each render is
    // enough to switch the filter.
    auto row = [&](bool smooth) {
        tex->smooth = smooth;
        PixelImage img = r.Render(ListOf(4, 1, Color::Clear(), {Rect(0, 0, 4, 1, Color::White(), tex)}));
        std::vector<int> out;
        for (int x = 0; x < 4; ++x)
            out.push_back(img.AtScreen(x, 0).r);
        return out;
    };
    // The four pixel centres sample u = 0.125, 0.375, 0.625 and 0.875. Nearest picks black for the
    // first two. Bilinear gives (0.375 - 0.25) / 0.5 = 0.25 of white at the second, which is 64,
    // and 0.75 at the third, which is 191.
    EXPECT_EQ(row(false), (std::vector<int>{0, 0, 255, 255}));
    // Texel centres at u = 0.25 and 0.75; edges clamp.
    EXPECT_EQ(row(true), (std::vector<int>{0, 64, 191, 255}));
}

TEST(SoftwareRasterizer, TexelTimesVertexColour) {
    auto tex = std::make_shared<Texture>();
    tex->width = 2;
    tex->height = 2;
    tex->smooth = false;
    // Top row: opaque white, transparent; bottom row: opaque grey, opaque white.
    tex->pixels = {255, 255, 255, 255, 255, 255, 255, 0, 128, 128, 128, 255, 255, 255, 255, 255};
    SoftwareRasterizer r;
    // Each texel covers 4 × 4 pixels. The tint halves green and removes blue, so white becomes
    // (255, 128, 0) and grey 128 becomes (128, 64, 0).
    PixelImage img = r.Render(ListOf(8, 8, {0, 0, 1, 1}, {Rect(0, 0, 8, 8, {1, 0.5f, 0, 1}, tex)}));
    EXPECT_EQ(img.AtScreen(1, 6), (Rgba8{255, 128, 0, 255})) << "top-left texel, tinted";
    EXPECT_EQ(img.AtScreen(6, 6), (Rgba8{0, 0, 255, 255})) << "a transparent texel leaves the background";
    EXPECT_EQ(img.AtScreen(1, 1), (Rgba8{128, 64, 0, 255})) << "grey texel, tinted";
}

TEST(SoftwareRasterizer, InterpolatesVertexColours) {
    DrawQuad q = Rect(0, 0, 100, 1, Color::Black());
    // Vertices 1 and 2 are the right edge, so the colour runs from black at x = 0 to white at x =
    // 100. The first pixel gets 0.005 * 255 = 1.3, which rounds to 1.
    q.v[1].color = q.v[2].color = Color::White();
    SoftwareRasterizer r;
    PixelImage img = r.Render(ListOf(100, 1, Color::Clear(), {q}));
    EXPECT_EQ(img.AtScreen(0, 0).r, 1);     // centre at x = 0.5
    EXPECT_EQ(img.AtScreen(50, 0).r, 129);  // 50.5 / 100
    EXPECT_EQ(img.AtScreen(99, 0).r, 254);
}

TEST(SoftwareRasterizer, PaintersOrderAndResizing) {
    SoftwareRasterizer r;
    PixelImage img(3, 3, Color::White());  // a stale size: the list's size wins
    r.Render(ListOf(16, 8, Color::Black(),
                    {Rect(0, 0, 10, 8, Color::Red()), Rect(5, 0, 16, 8, {0, 1, 0, 1}),
                     Rect(0, 0, 0, 0, Color::White())}),
             img);
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 8);
    EXPECT_EQ(img.AtScreen(2, 4), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(img.AtScreen(7, 4), (Rgba8{0, 255, 0, 255})) << "the later quad is on top";
    EXPECT_EQ(CountPixels(img, kWhite), 0) << "a degenerate quad draws nothing";

    // A list without any area must give an image without pixels, even though it still holds a
    // quad.
    PixelImage empty = r.Render(ListOf(0, 0, Color::Black(), {Rect(0, 0, 4, 4, Color::White())}));
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.pixels.empty());
}

}  // namespace
}  // namespace engine
