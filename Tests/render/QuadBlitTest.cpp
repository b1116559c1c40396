// Which quads SDL's software renderer may copy as rectangles, and with which source texels,
// flips and colour; everything else must be left to the triangle path.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "Engine/platform/sdl/QuadBlit.h"
#include "Engine/render/Texture.h"

namespace engine {
namespace {

constexpr float kListHeight = 960;

// A quad of the texture region (u0,v0)-(u1,v1) over the list rectangle (x0,y0)-(x1,y1), y up,
// its corners listed as sprites list them: bottom-left, bottom-right, top-right, top-left.
DrawQuad SpriteQuad(float x0, float y0, float x1, float y1, float u0 = 0, float u1 = 1, float vBottom = 1,
                    float vTop = 0) {
    DrawQuad q;
    q.texture = std::make_shared<Texture>();
    q.v = {DrawVertex{x0, y0, u0, vBottom, Color::White()}, DrawVertex{x1, y0, u1, vBottom, Color::White()},
           DrawVertex{x1, y1, u1, vTop, Color::White()}, DrawVertex{x0, y1, u0, vTop, Color::White()}};
    return q;
}

// The same corners turned by `degrees` about the quad's centre.
DrawQuad Turned(DrawQuad q, float degrees) {
    float cx = 0, cy = 0;
    for (const DrawVertex& v : q.v)
        cx += v.x / 4, cy += v.y / 4;
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    for (DrawVertex& v : q.v) {
        const float dx = v.x - cx, dy = v.y - cy;
        v.x = cx + dx * c - dy * s;
        v.y = cy + dx * s + dy * c;
    }
    return q;
}

TEST(QuadBlit, AnUprightSpriteIsCopiedFromItsWholeRegion) {
    // Texels 16..48 across and 0..32 down of a 64 × 64 picture, at 100..200 × 300..400 (y up).
    const auto b = AsBlit(SpriteQuad(100, 300, 200, 400, 0.25f, 0.75f, 0.5f, 0), 1, 1, kListHeight, 64, 64);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->x, 100);
    EXPECT_FLOAT_EQ(b->y, kListHeight - 400) << "the top edge, y down";
    EXPECT_FLOAT_EQ(b->width, 100);
    EXPECT_FLOAT_EQ(b->height, 100);
    EXPECT_EQ(b->srcX, 16);
    EXPECT_EQ(b->srcY, 0);
    EXPECT_EQ(b->srcWidth, 32);
    EXPECT_EQ(b->srcHeight, 32);
    EXPECT_FALSE(b->flipX);
    EXPECT_FALSE(b->flipY);
}

TEST(QuadBlit, MirroringBecomesFlips) {
    struct Case {
        std::string name;
        DrawQuad quad;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"mirrored", SpriteQuad(100, 300, 200, 400, 1, 0), true, false},
        {"upside down", SpriteQuad(100, 300, 200, 400, 0, 1, 0, 1), false, true},
        {"half a turn", Turned(SpriteQuad(100, 300, 200, 400), 180), true, true},
        {"a negative scale in x", SpriteQuad(200, 300, 100, 400), true, false},
    };
    for (const Case& c : cases) {
        const auto b = AsBlit(c.quad, 1, 1, kListHeight, 64, 64);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(b->flipX, c.flipX) << c.name;
        EXPECT_EQ(b->flipY, c.flipY) << c.name;
        EXPECT_FLOAT_EQ(b->x, 100) << c.name;
        EXPECT_FLOAT_EQ(b->width, 100) << c.name;
        EXPECT_EQ(b->srcWidth, 64) << c.name;
    }
}

TEST(QuadBlit, UiCornerOrderAndOutputScaleAreFollowed) {
    // UI rectangles start their corners on an edge along y: bottom-left, top-left, top-right, …
    DrawQuad q = SpriteQuad(10, 20, 30, 60);
    q.v = {q.v[0], q.v[3], q.v[2], q.v[1]};
    const auto b = AsBlit(q, 2, 3, kListHeight, 8, 8);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->x, 20);
    EXPECT_FLOAT_EQ(b->y, (kListHeight - 60) * 3);
    EXPECT_FLOAT_EQ(b->width, 40);
    EXPECT_FLOAT_EQ(b->height, 120);
    EXPECT_FALSE(b->flipX);
    EXPECT_FALSE(b->flipY);
}

// Two slices of a framed panel meeting between pixels: their blits meet on one whole pixel, with
// neither a gap nor an overlap (the software renderer cuts float rectangles down).
TEST(QuadBlit, NeighboursMeetOnAWholePixel) {
    for (float edge : {26.3f, 26.5f, 26.7f}) {
        const auto a = AsBlit(SpriteQuad(10.4f, 100, edge, 200), 1, 1, kListHeight, 64, 64);
        const auto b = AsBlit(SpriteQuad(edge, 100, 80.6f, 200), 1, 1, kListHeight, 64, 64);
        ASSERT_TRUE(a && b) << edge;
        EXPECT_EQ(a->x, std::round(a->x)) << edge;
        EXPECT_EQ(a->x + a->width, b->x) << edge;
        EXPECT_EQ(b->x + b->width, 81.0f) << edge;
    }
    EXPECT_FALSE(AsBlit(SpriteQuad(10.1f, 100, 10.3f, 200), 1, 1, kListHeight, 64, 64))
        << "thinner than a pixel: no blit";
}

TEST(QuadBlit, ASolidRectangleIsAFillInItsColour) {
    DrawQuad q = SpriteQuad(0, 0, 540, 960);
    q.texture = nullptr;
    for (DrawVertex& v : q.v)
        v.color = {0, 0, 0, 0.5f};
    const auto b = AsBlit(q, 1, 1, kListHeight, 0, 0);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->width, 540);
    EXPECT_EQ(b->srcWidth, 0);
    EXPECT_FLOAT_EQ(b->color.a, 0.5f);
}

TEST(QuadBlit, WhatABlitCannotDrawIsRefused) {
    DrawQuad tinted = SpriteQuad(100, 300, 200, 400);
    tinted.v[2].color = {1, 0, 0, 1};  // a gradient across the quad
    struct Case {
        std::string name;
        DrawQuad quad;
    };
    const Case cases[] = {
        {"turned a little", Turned(SpriteQuad(100, 300, 200, 400), 30)},
        {"a quarter turn", Turned(SpriteQuad(100, 300, 250, 400), 90)},
        {"colours differ per corner", tinted},
        {"between texels", SpriteQuad(100, 300, 200, 400, 0.1f, 0.9f)},
        {"a repeated picture", SpriteQuad(100, 300, 200, 400, 0, 2)},
        {"no width", SpriteQuad(100, 300, 100, 400)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(AsBlit(c.quad, 1, 1, kListHeight, 64, 64)) << c.name;
}

}  // namespace
}  // namespace engine
