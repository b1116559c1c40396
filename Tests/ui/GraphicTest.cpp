// What images and texts put into the draw list: quads, texture coordinates, slices, colours,
// canvas-group alpha, and rendered text runs.
#include <gtest/gtest.h>

#include "Engine/core/ReadStream.h"
#include "Engine/render/RenderService.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/Text.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

// Builds small scenes, runs a frame and inspects the quads the UI appends to a draw list.
// MakeSprite supplies a plain texture with a region and four equal borders, Draw turns the scene
// into a fresh list, and Min and Max reduce a quad to its corners on screen. Tests that change
// something call Draw again, because a list already taken does not follow the scene. The text
// tests need a font with CJK glyphs and are skipped without one; they also watch the text cache,
// which keeps rendered runs from frame to frame.
std::shared_ptr<Sprite> MakeSprite(int texW, int texH, Rect rect, float borders = 0) {
    auto tex = std::make_shared<Texture>();
    tex->width = texW;
    tex->height = texH;
    // Four bytes per pixel, all 255: opaque white. The cast comes first so that the product is
    // computed in size_t and not in int.
    tex->pixels.assign(static_cast<size_t>(texW) * texH * 4, 255);
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rectX = rect.x;
    s->rectY = rect.y;
    s->rectWidth = rect.width;
    s->rectHeight = rect.height;
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = borders;
    return s;
}

// Each call moves the scene on by one frame, so changes made since the last call are in the
// result. AppendTo adds to what a list holds; starting from an empty one leaves the UI's quads
// alone in it.
DrawList Draw(UiScene& s) {
    s.Frame();
    DrawList list;
    s.ui().AppendTo(list);
    return list;
}

// Vertices 0 and 2 are opposite corners, which is enough for a quad whose sides run along the
// axes.
Vector2 Min(const DrawQuad& q) {
    return {std::min(q.v[0].x, q.v[2].x), std::min(q.v[0].y, q.v[2].y)};
}
Vector2 Max(const DrawQuad& q) {
    return {std::max(q.v[0].x, q.v[2].x), std::max(q.v[0].y, q.v[2].y)};
}

TEST(ImageDraw, SimpleSpriteCoversTheRectWithItsTextureRegion) {
    UiScene s;
    Image* img = s.AddImage("Icon", 300, 400, 200, 100);
    // The sprite is the 64 x 32 region at (32, 16) of a 128 x 64 texture.
    img->sprite = MakeSprite(128, 64, {32, 16, 64, 32});
    DrawList list = Draw(s);
    ASSERT_EQ(list.quads.size(), 1u);
    const DrawQuad& q = list.quads[0];
    EXPECT_EQ(q.texture, img->sprite->texture);
    EXPECT_EQ(Min(q), Vector2(200, 350));
    EXPECT_EQ(Max(q), Vector2(400, 450));
    // Bottom-left vertex: left edge of the region, its bottom row (v grows downwards).
    EXPECT_FLOAT_EQ(q.v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(q.v[0].v, 0.75f);
    EXPECT_FLOAT_EQ(q.v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(q.v[2].v, 0.25f);
}

TEST(ImageDraw, WithoutASpriteItIsASolidQuadInItsColour) {
    UiScene s;
    s.AddImage("Dim", 540, 960, 1080, 1920, nullptr, Color(0, 0, 0, 0.5f));
    DrawList list = Draw(s);
    ASSERT_EQ(list.quads.size(), 1u);
    // A null texture is the sign for a solid quad; the colour is carried by the vertices.
    EXPECT_EQ(list.quads[0].texture, nullptr);
    EXPECT_EQ(list.quads[0].v[1].color, Color(0, 0, 0, 0.5f));
}

TEST(ImageDraw, PreserveAspectFitsTheSpriteInsideTheRect) {
    UiScene s;
    Image* img = s.AddImage("Logo", 300, 300, 100, 100);
    img->sprite = MakeSprite(200, 100, {0, 0, 200, 100});
    img->preserveAspect = true;
    DrawList list = Draw(s);
    ASSERT_EQ(list.quads.size(), 1u);
    // The sprite is twice as wide as high, so the width of 100 limits it: 100 x 50, centred in the
    // rect, which leaves 25 units free above and below.
    EXPECT_EQ(Min(list.quads[0]), Vector2(250, 275));
    EXPECT_EQ(Max(list.quads[0]), Vector2(350, 325));
}

TEST(ImageDraw, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    UiScene s;
    Image* img = s.AddImage("Panel", 300, 300, 200, 100);
    img->sprite = MakeSprite(30, 30, {0, 0, 30, 30}, 10);
    img->type = Image::Type::Sliced;
    DrawList list = Draw(s);
    // Three columns by three rows, listed from the bottom-left slice, so index 4 is the middle
    // one.
    ASSERT_EQ(list.quads.size(), 9u);
    // Bottom-left slice: 10 x 10 units at the rect's corner, texels 0..10 of the bottom rows.
    EXPECT_EQ(Min(list.quads[0]), Vector2(200, 250));
    EXPECT_EQ(Max(list.quads[0]), Vector2(210, 260));
    EXPECT_FLOAT_EQ(list.quads[0].v[0].v, 1.0f);
    // The border ends 10 texels into a texture 30 wide. The bottom row has v = 1 because v grows
    // downwards.
    EXPECT_FLOAT_EQ(list.quads[0].v[2].u, 1.0f / 3);
    // Middle slice stretches over what the borders leave.
    EXPECT_EQ(Min(list.quads[4]), Vector2(210, 260));
    EXPECT_EQ(Max(list.quads[4]), Vector2(390, 340));

    img->fillCenter = false;
    EXPECT_EQ(Draw(s).quads.size(), 8u);

    // A rect thinner than two borders shares its height between them.
    static_cast<RectTransform*>(img->transform())->SetSizeDelta({200, 10});
    // The centre is switched on again, so that a missing middle can only come from its height of
    // zero.
    img->fillCenter = true;
    list = Draw(s);
    ASSERT_EQ(list.quads.size(), 6u) << "the middle row has no height and draws nothing";
    // Two borders of 10 do not fit into a height of 10, so each shrinks to 5. What remains is two
    // rows of three slices.
    EXPECT_FLOAT_EQ(Max(list.quads[0]).y - Min(list.quads[0]).y, 5.0f);
}

TEST(GraphicDraw, CanvasGroupAlphaMultipliesDownTheTree) {
    UiScene s;
    GameObject* outer = s.AddFull("Outer");
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = s.AddFull("Inner", outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    s.AddImage("Img", 100, 100, 50, 50, inner, Color(1, 1, 1, 0.8f));
    DrawList list = Draw(s);
    ASSERT_EQ(list.quads.size(), 1u);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. With the outer group
    // ignored, below, it is 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(list.quads[0].v[0].color.a, 0.2f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    list = Draw(s);
    EXPECT_NEAR(list.quads[0].v[0].color.a, 0.4f, 1e-6f);
    innerGroup->SetAlpha(0);
    // At alpha 0 the image is left out of the list altogether, not drawn invisibly.
    EXPECT_TRUE(Draw(s).quads.empty());
    EXPECT_EQ(GroupStateOf(*inner).alpha, 0.0f);
}

TEST(GraphicDraw, DrawOrderIsHierarchyOrderAndInactiveObjectsAreLeftOut) {
    UiScene s;
    GameObject* bot = s.AddFull("bot");
    GameObject* mid = s.AddFull("mid");
    s.AddImage("B1", 100, 100, 10, 10, bot, Color(1, 0, 0, 1));
    s.AddImage("M1", 100, 100, 10, 10, mid, Color(0, 1, 0, 1));
    // Added after M1 but drawn before it: the order follows the tree, depth first, not the time of
    // creation. A child comes right after its parent and before the next layer.
    Image* b2 = s.AddImage("B2", 100, 100, 10, 10, bot, Color(0, 0, 1, 1));
    s.AddImage("B2child", 100, 100, 10, 10, b2->gameObject(), Color(1, 1, 0, 1));
    DrawList list = Draw(s);
    ASSERT_EQ(list.quads.size(), 4u);
    EXPECT_EQ(list.quads[0].v[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(list.quads[1].v[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(list.quads[2].v[0].color, Color(1, 1, 0, 1));
    EXPECT_EQ(list.quads[3].v[0].color, Color(0, 1, 0, 1));
    b2->gameObject()->SetActive(false);
    // The child goes with its inactive parent, leaving B1 and M1.
    EXPECT_EQ(Draw(s).quads.size(), 2u);
    s.canvas()->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Draw(s).quads.empty());
}

TEST(GraphicDraw, CanvasesDrawCameraModeFirstThenBySortingOrder) {
    UiScene s;  // its canvas: overlay, order 0
    s.AddImage("Overlay0", 10, 10, 10, 10, nullptr, Color(1, 0, 0, 1));
    auto addCanvas = [&](RenderMode mode, int order, Color c) {
        GameObject* go = s.world().CreateGameObject<RectTransform>("C");
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->sortingOrder = order;
        s.AddImage("Img", 10, 10, 10, 10, go, c);
    };
    // Order 9 is the highest of the three, yet this canvas is drawn first: the mode is compared
    // before the sorting order.
    addCanvas(RenderMode::ScreenSpaceCamera, 9, Color(0, 1, 0, 1));
    addCanvas(RenderMode::ScreenSpaceOverlay, -1, Color(0, 0, 1, 1));
    DrawList list = Draw(s);
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].v[0].color, Color(0, 1, 0, 1));
    EXPECT_EQ(list.quads[1].v[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(list.quads[2].v[0].color, Color(1, 0, 0, 1));
    // All three images cover this point, and the ray finds the one drawn last, so hits and drawing
    // agree on what is on top.
    EXPECT_EQ(s.ui().RaycastTop({10, 10}).gameObject->name, "Overlay0");
}

TEST(GraphicDraw, TheUiAppendsToTheFramesList) {
    UiScene s;
    s.AddImage("Img", 100, 100, 10, 10, nullptr, Color(0, 1, 0, 1));
    s.Frame();
    // The UI service brings the render service into the frame before itself and appends after
    // the sprites it drew.
    auto* rs = s.world().Find<RenderService>();
    ASSERT_NE(rs, nullptr);
    const DrawList& list = rs->drawList();
    // The quads before the UI's belong to the world's sprites, however many there are; the one
    // image adds a single quad at the end.
    ASSERT_EQ(list.quads.size(), rs->worldQuadCount() + 1);
    EXPECT_EQ(list.width, 1080);
    EXPECT_EQ(list.height, 1920);
    EXPECT_EQ(list.quads.back().v[0].color, Color(0, 1, 0, 1));
    size_t count = list.quads.size();
    // The list is a reference to the service's own, so it shows the new frame without being
    // fetched again.
    s.Frame();
    EXPECT_EQ(list.quads.size(), count) << "rebuilt, not piled up, each frame";
}

class TextDraw : public testing::Test {
protected:
    void SetUp() override {
        font = TestFont();
        // Skipping in SetUp keeps the test body from running, so the tests below can use the font
        // without checking it.
        if (!font) GTEST_SKIP() << "no font with CJK glyphs on this machine";
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextDraw, TheFontHasEveryGlyphTheHudShows) {
    // A UTF-32 string, so the loop steps through whole characters; in UTF-8 the Chinese ones would
    // come apart into bytes.
    for (char32_t cp : std::u32string(U"Bug正在瑟瑟发抖！: -0123456789"))
        EXPECT_TRUE(font->HasGlyph(cp)) << int(cp);
}

TEST_F(TextDraw, TextIsOneTintedQuadPlacedByItsAlignment) {
    UiScene s;
    GameObject* go = s.Add("ScoreText", 540, 1000, 800, 200);
    auto* text = go->AddComponent<Text>();
    text->font = font;
    text->fontSize = 60;
    text->text = "Bug正在瑟瑟发抖！: 7";
    text->SetColor(Color(1, 0.5f, 0, 1));

    struct Case {
        TextAnchor a;
        // Where the quad must touch the rect (140..940 x 900..1100): -1 min side, 0 centre, 1 max side.
        int h, v;
    };
    for (Case c : {Case{TextAnchor::UpperLeft, -1, 1}, Case{TextAnchor::MiddleCenter, 0, 0},
                   Case{TextAnchor::LowerRight, 1, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.a));
        text->alignment = c.a;
        DrawList list = Draw(s);
        ASSERT_EQ(list.quads.size(), 1u);
        const DrawQuad& q = list.quads[0];
        ASSERT_NE(q.texture, nullptr);
        EXPECT_EQ(q.v[0].color, Color(1, 0.5f, 0, 1));
        Vector2 mn = Min(q), mx = Max(q);
        EXPECT_NEAR(mx.x - mn.x, q.texture->width, 1e-3f) << "one texel per pixel";
        // Well under the rect's width of 800, so that left, centre and right give clearly
        // different positions.
        EXPECT_GT(q.texture->width, 300);
        EXPECT_LT(q.texture->width, 800);
        float x = c.h < 0 ? mn.x : c.h > 0 ? mx.x : (mn.x + mx.x) / 2;
        float y = c.v < 0 ? mn.y : c.v > 0 ? mx.y : (mn.y + mx.y) / 2;
        // One pixel of tolerance, because the quad is moved to whole pixels; centring a run of odd
        // width would otherwise put its edge at a half.
        EXPECT_NEAR(x, c.h < 0 ? 140 : c.h > 0 ? 940 : 540, 1);
        EXPECT_NEAR(y, c.v < 0 ? 900 : c.v > 0 ? 1100 : 1000, 1);
        // Whole pixels, so the glyphs stay sharp.
        EXPECT_EQ(mn.x, std::round(mn.x));
        EXPECT_EQ(mn.y, std::round(mn.y));
    }
}

TEST_F(TextDraw, RunsAreRenderedOnceAndReRenderedOnlyWhenTheTextChanges) {
    UiScene s;
    auto* text = s.Add("ScoreText", 540, 1000, 800, 200)->AddComponent<Text>();
    text->font = font;
    text->fontSize = 40;
    text->text = "Bug正在瑟瑟发抖！: 1";
    s.Frame(3);
    size_t renders = s.ui().textCache().renders();
    EXPECT_EQ(renders, 1u);
    // The tint is in the quad's vertices and not in the rendered pixels, so the cached run fits
    // any colour.
    text->SetColor(Color(0, 1, 0, 1));
    s.Frame(3);
    EXPECT_EQ(s.ui().textCache().renders(), renders) << "a colour change re-uses the run";
    text->text = "Bug正在瑟瑟发抖！: 2";
    s.Frame();
    EXPECT_EQ(s.ui().textCache().renders(), renders + 1);
    // A run that is still shown stays in the cache, however long: a second text with the same
    // string shares it.
    s.Frame(static_cast<int>(TextCache::kKeepFrames) + 2);
    auto* twin = s.Add("Twin", 540, 600, 800, 200)->AddComponent<Text>();
    twin->font = font;
    twin->fontSize = 40;
    twin->text = text->text;
    s.Frame();
    EXPECT_EQ(s.ui().textCache().renders(), renders + 1);
    // Runs no one draws any more are forgotten after a while.
    text->text.clear();
    twin->text.clear();
    s.Frame(static_cast<int>(TextCache::kKeepFrames) + 2);
    EXPECT_EQ(s.ui().textCache().size(), 0u);
}

TEST_F(TextDraw, WrappingBreaksAtTheRectWidthAndOverflowDoesNot) {
    UiScene s;
    auto* text = s.Add("Tip", 540, 1000, 200, 600)->AddComponent<Text>();
    text->font = font;
    text->fontSize = 40;
    text->text = "点击屏幕开始游戏，跟着节拍前进";
    DrawList wrapped = Draw(s);
    ASSERT_EQ(wrapped.quads.size(), 1u);
    EXPECT_LE(wrapped.quads[0].texture->width, 200);
    // Fifteen characters of about 40 units each come to some 600, at least three lines in a rect
    // 200 wide. The 1 allows for rounding to whole pixels.
    EXPECT_GE(wrapped.quads[0].texture->height, 3 * font->LineHeight(40) - 1);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    DrawList one = Draw(s);
    EXPECT_GT(one.quads[0].texture->width, 400);
    EXPECT_LT(one.quads[0].texture->height, 2 * font->LineHeight(40));
}

TEST_F(TextDraw, AScaledCanvasRastersAtTheScreensPixelSize) {
    UiScene small(1080, 1920), big(2160, 3840);
    std::shared_ptr<const Texture> texs[2];
    int i = 0;
    for (UiScene* s : {&small, &big}) {
        auto* t = s->Add("T", 540, 1000, 800, 200)->AddComponent<Text>();
        t->font = font;
        t->fontSize = 40;
        t->text = "Bug: 7";
        DrawList list = Draw(*s);
        ASSERT_EQ(list.quads.size(), 1u);
        texs[i++] = list.quads[0].texture;
    }
    // The same 40 units are 40 pixels on the small screen and 80 on the big one. The ratio is not
    // exactly 2, since texture heights are whole pixels.
    EXPECT_NEAR(static_cast<float>(texs[1]->height) / texs[0]->height, 2.0f, 0.1f);
}

TEST_F(TextDraw, TheDefaultFontServesTextsWithoutOne) {
    UiScene s;
    auto* t = s.Add("T", 540, 1000, 800, 200)->AddComponent<Text>();
    t->text = "7";
    EXPECT_TRUE(Draw(s).quads.empty()) << "no font at all: nothing to draw";
    // The text's own font stays unset, so the quad that now appears can only come from the
    // default.
    s.ui().SetDefaultFont(font);
    EXPECT_EQ(Draw(s).quads.size(), 1u);
    EXPECT_GT(t->preferredSize().x, 0.0f) << "measured with a font of its own only";
}

TEST(FontLoad, BytesThatAreNoFontGiveNullAndAnError) {
    TestWorld tw;
    auto stream = OpenMemoryStream({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    EXPECT_EQ(LoadFontFromStream(*stream, "Broken"), nullptr);
    EXPECT_EQ(tw.Errors().size(), 1u);
    // A path that cannot be opened gives null too. It comes after the errors are counted, so
    // whatever it logs does not enter that count.
    EXPECT_EQ(LoadFontFromFile("/nonexistent/UI.otf"), nullptr);
}

}  // namespace
}  // namespace engine::test
