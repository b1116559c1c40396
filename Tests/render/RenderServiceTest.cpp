/*
 * Builds small worlds, runs frames through RenderWorld and compares the resulting draw list with
 * positions, texture coordinates, colours and order worked out by hand. A frame turns enabled
 * renderers into quads in screen pixels, y up, as the chosen camera sees them, and later services
 * may append their own. Frame returns a reference to the service's one list, so values from an
 * earlier frame must be checked or copied before the next. The last tests check material colours
 * without running a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderWorld.h"

namespace engine {
namespace {

using test::RenderWorld;

// 96 pixels per unit around the centre (270, 480) of a 540 × 960 screen with size 5.
Vector2 Px(float wx, float wy) {
    // The scale is 960 / (2 × 5), so this holds only for the default screen with a camera of size
    // 5 at the origin. Px(1, 1) is (366, 576).
    return {270 + 96 * wx, 480 + 96 * wy};
}

void ExpectCorners(const DrawQuad& q, std::vector<Vector2> want, const char* what) {
    // The loop reads four corners, so a shorter list must stop here. A failed ASSERT leaves only
    // this helper; the calling test carries on.
    ASSERT_EQ(want.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.v[i].x, want[i].x, 1e-3f) << what << " corner " << i;
        EXPECT_NEAR(q.v[i].y, want[i].y, 1e-3f) << what << " corner " << i;
    }
}

TEST(RenderService, PlacesASpriteByPivotAndPixelsPerUnit) {
    RenderWorld w;
    w.AddCamera(5);
    auto tex = MakeSolidTexture(200, 100, Color::White());
    w.AddSprite("BottomLeftPivot", CreateSprite(tex, 100, {0, 0}), {1, 1, 0});
    w.AddSprite("CentrePivot", CreateSprite(tex, 50, {0.5f, 0.5f}), {-1, -1, 0});
    const DrawList& list = w.Frame();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.width, 540);
    EXPECT_EQ(list.height, 960);
    // 200 × 100 texels at 100 per unit are 2 × 1 units, running from the pivot at (1, 1) to (3,
    // 2). The second sprite has 50 per unit, hence 4 × 2 units, half of them on each side of (-1,
    // -1).
    ExpectCorners(list.quads[0], {Px(1, 1), Px(3, 1), Px(3, 2), Px(1, 2)}, "2 × 1 units from the pivot");
    ExpectCorners(list.quads[1], {Px(-3, -2), Px(1, -2), Px(1, 0), Px(-3, 0)},
                  "4 × 2 units round the centre");
    EXPECT_EQ(list.quads[0].texture, tex);
    // Bottom-left corner takes the texture's bottom row: v runs down from the top row.
    EXPECT_FLOAT_EQ(list.quads[0].v[0].u, 0);
    EXPECT_FLOAT_EQ(list.quads[0].v[0].v, 1);
    EXPECT_FLOAT_EQ(list.quads[0].v[2].u, 1);
    EXPECT_FLOAT_EQ(list.quads[0].v[2].v, 0);
}

TEST(RenderService, ASubRectangleMapsToItsTextureCoordinates) {
    RenderWorld w;
    w.AddCamera(5);
    auto tex = MakeSolidTexture(200, 100, Color::White());
    // The region starts at texel (50, 25) and is 100 × 50 in size, so u runs from 50/200 to
    // 150/200 and v from 25/100 to 75/100. No pivot is given, and the corners expected below lie
    // evenly round the centre.
    w.AddSprite("Part", CreateSprite(tex, 50, 25, 100, 50, 100));
    const DrawList& list = w.Frame();
    ASSERT_EQ(list.quads.size(), 1u);
    const auto& v = list.quads[0].v;
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.75f);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.25f);
    ExpectCorners(list.quads[0], {Px(-0.5f, -0.25f), Px(0.5f, -0.25f), Px(0.5f, 0.25f), Px(-0.5f, 0.25f)},
                  "1 × 0.5");
}

TEST(RenderService, UsesTheWholeWorldMatrix) {
    RenderWorld w;
    w.AddCamera(5);
    auto unit = CreateSprite(MakeSolidTexture(100, 100, Color::White()), 100);
    // A parent turned 90° counter-clockwise, a child stretched 2 × 1 and moved along the parent's x.
    GameObject* parent = w.world.CreateGameObject("Parent");
    parent->transform()->SetPosition({1, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    SpriteRenderer* child = w.AddSprite("Child", unit, {}, parent->transform());
    // Replaces the world position AddSprite has set. One unit along the turned parent's x is one
    // unit up in the world, so the child lands at (1, 1). Its bottom-left corner (-1, -0.5) turns
    // to (0.5, -1) and ends at (1.5, 0).
    child->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalScale({2, 1, 1});
    const DrawList& list = w.Frame();
    ASSERT_EQ(list.quads.size(), 1u);
    // Local (±1, ±0.5) after the scale, turned (x, y) → (-y, x), then moved to (1, 1).
    ExpectCorners(list.quads[0], {Px(1.5f, 0), Px(1.5f, 2), Px(0.5f, 2), Px(0.5f, 0)},
                  "turned and stretched");
}

TEST(RenderService, FlipsMirrorLikeANegativeScale) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        Vector3 scale;
    };
    const Case cases[] = {{"flipX", true, false, {-1, 1, 1}},
                          {"flipY", false, true, {1, -1, 1}},
                          {"both", true, true, {-1, -1, 1}}};
    // The pivot is off centre on both axes, so mirroring about the picture's middle instead of the
    // pivot would give different corners.
    auto sprite = CreateSprite(MakeSolidTexture(100, 50, Color::White()), 100, {0.25f, 0.2f});
    for (const Case& c : cases) {
        // A new world for each case keeps the list to the two quads compared.
        RenderWorld w;
        w.AddCamera(5);
        SpriteRenderer* flipped = w.AddSprite("Flipped", sprite, {0.5f, 0.5f, 0});
        flipped->flipX = c.flipX;
        flipped->flipY = c.flipY;
        SpriteRenderer* scaled = w.AddSprite("Scaled", sprite, {0.5f, 0.5f, 0});
        scaled->transform()->SetLocalScale(c.scale);
        const DrawList& list = w.Frame();
        ASSERT_EQ(list.quads.size(), 2u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(list.quads[0].v[i].x, list.quads[1].v[i].x, 1e-3f) << c.name;
            EXPECT_NEAR(list.quads[0].v[i].y, list.quads[1].v[i].y, 1e-3f) << c.name;
            // Texture coordinates must match corner by corner: a flip moves the corners and does
            // not swap u or v.
            EXPECT_EQ(list.quads[0].v[i].u, list.quads[1].v[i].u) << c.name;
        }
        // The picture's left edge is now on the right of the pivot.
        if (c.flipX) {
            // The left edge lay 0.25 units left of the pivot and is now as far right of it: x is
            // 342 against the pivot's 318.
            EXPECT_GT(list.quads[0].v[0].x, Px(0.5f, 0.5f).x) << c.name;
        }
        // Likewise the bottom edge, 0.1 units below the pivot, is now above it: y is 537.6 against
        // 528.
        if (c.flipY) {
            EXPECT_GT(list.quads[0].v[0].y, Px(0.5f, 0.5f).y) << c.name;
        }
    }
}

TEST(RenderService, DrawnColourIsColourTimesMaterialColour) {
    RenderWorld w;
    w.AddCamera(5);
    auto sprite = CreateSprite(MakeSolidTexture(4, 4, Color::White()));
    SpriteRenderer* tinted = w.AddSprite("Tinted", sprite);
    tinted->SetColor({1, 0.5f, 0.5f, 0.8f});
    // Multiplied channel by channel, alpha included: (1 × 0.5, 0.5 × 1, 0.5 × 1, 0.8 × 0.5) gives
    // the (0.5, 0.5, 0.5, 0.4) expected below.
    tinted->material().SetColor("_Color", {0.5f, 1, 1, 0.5f});
    SpriteRenderer* bare = w.AddSprite("NoMaterialColour", sprite);
    bare->SetColor({0.2f, 0.4f, 0.6f, 1});
    // This material has no "_Color", and the renderer's colour must then pass unchanged.
    // Multiplying by what GetColor answers for a missing name, Clear, would make the sprite
    // vanish.
    bare->SetMaterial(Material("Unlit"));
    const DrawList& list = w.Frame();
    ASSERT_EQ(list.quads.size(), 2u);
    for (const DrawVertex& v : list.quads[0].v)
        EXPECT_EQ(v.color, Color(0.5f, 0.5f, 0.5f, 0.4f));
    for (const DrawVertex& v : list.quads[1].v)
        EXPECT_EQ(v.color, Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(RenderService, SortsBySortingOrderThenCreation) {
    RenderWorld w;
    w.AddCamera(5);
    auto sprite = CreateSprite(MakeSolidTexture(4, 4, Color::White()));
    struct Entry {
        const char* name;
        int order;
    };
    const Entry made[] = {{"A", 2}, {"B", 0}, {"C", 1}, {"D", 0}, {"E", -3}, {"F", 1}};
    std::vector<SpriteRenderer*> rs;
    for (const Entry& e : made) {
        rs.push_back(w.AddSprite(e.name, sprite));
        rs.back()->sortingOrder = e.order;
        // The size is read after the push, so A gets 0.1, B 0.2 and so on up to F with 0.6.
        rs.back()->SetColor({static_cast<float>(rs.size()) / 10, 0, 0, 1});  // tells the quads apart
    }
    // A renderer added later to the first object still counts as made last.
    GameObject* late = w.world.CreateGameObject("Late");
    late->transform()->SetParent(rs[0]->transform());
    // Its sorting order stays at the default and is not taken from its parent A, which has 2. It
    // therefore sorts with B and D at 0, after both.
    SpriteRenderer* lateRenderer = late->AddComponent<SpriteRenderer>();
    lateRenderer->sprite = sprite;
    lateRenderer->SetColor({0.9f, 0, 0, 1});

    const DrawList& list = w.Frame();
    std::vector<float> order;
    for (const DrawQuad& q : list.quads)
        order.push_back(q.v[0].color.r);
    // E(-3), B(0), D(0), Late(0), C(1), F(1), A(2)
    EXPECT_EQ(order, (std::vector<float>{0.5f, 0.2f, 0.4f, 0.9f, 0.3f, 0.6f, 0.1f}));

    rs[4]->sortingOrder = 5;  // E to the front
    const DrawList& again = w.Frame();
    ASSERT_EQ(again.quads.size(), 7u) << "the list is rebuilt, not appended to";
    EXPECT_EQ(again.quads.back().v[0].color.r, 0.5f);
}

TEST(RenderService, SkipsWhatIsNotShown) {
    RenderWorld w;
    w.AddCamera(5);
    auto sprite = CreateSprite(MakeSolidTexture(4, 4, Color::White()));
    w.AddSprite("Shown", sprite);
    w.AddSprite("Disabled", sprite)->SetEnabled(false);
    w.AddSprite("Inactive", sprite)->gameObject()->SetActive(false);
    w.AddSprite("NoSprite", nullptr);
    // One side of zero is enough for a sprite to be left out, even though the other is 4.
    w.AddSprite("EmptyRect", CreateSprite(sprite->texture, 0, 0, 0, 4));
    GameObject* bare = w.world.CreateGameObject("BareRenderer");
    bare->AddComponent<Renderer>();
    // The renderer has a sprite and nobody disabled it; being on a template object alone keeps it
    // out of the frame.
    w.world.CreateTemplateObject("Template")->AddComponent<SpriteRenderer>()->sprite = sprite;
    EXPECT_EQ(w.Frame().quads.size(), 1u);
}

TEST(RenderService, ClearColourAndCamera) {
    RenderWorld w(320, 240);
    auto sprite = CreateSprite(MakeSolidTexture(4, 4, Color::White()));
    w.AddSprite("S", sprite);
    // Refers to the live list, so these checks come before the next Frame call.
    const DrawList& none = w.Frame();
    EXPECT_TRUE(none.quads.empty()) << "nothing is drawn without a camera";
    EXPECT_EQ(none.clearColor, Color::Black());
    EXPECT_EQ(none.width, 320);
    EXPECT_EQ(none.height, 240);

    // Without a "MainCamera" the first enabled camera draws.
    GameObject* plain = w.world.CreateGameObject("PlainCamera");
    plain->transform()->SetPosition({0, 0, -10});
    plain->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    EXPECT_EQ(w.Frame().clearColor, Color(0, 1, 0, 1));
    EXPECT_EQ(w.Frame().quads.size(), 1u);

    // Size 5 on a 320 × 240 screen shows about 6.7 units to each side, so x from 93.3 to 106.7.
    // The sprite at 0 is outside and gets no quad at all.
    w.AddCamera(5, {100, 0}, {0, 0, 1, 1});  // the main camera wins and looks elsewhere
    const DrawList& moved = w.Frame();
    EXPECT_EQ(moved.clearColor, Color(0, 0, 1, 1));
    EXPECT_TRUE(moved.quads.empty()) << "the sprite is far left of the main camera's view";
}

// A later service appends after the world quads, as the UI does.
struct OverlayService : Service {
    void OnRender(World& w) override {
        DrawQuad q;
        q.v[0].color = {0, 0, 0.25f, 1};
        w.Get<RenderService>().drawList().quads.push_back(q);
    }
};

TEST(RenderService, LaterServicesAppendAfterTheWorld) {
    RenderWorld w;
    w.AddCamera(5);
    // Asked for after RenderWorld's constructor has asked for RenderService, which makes this the
    // later service of the two.
    w.world.Get<OverlayService>();
    auto sprite = CreateSprite(MakeSolidTexture(4, 4, Color::White()));
    w.AddSprite("S", sprite);
    // Two frames are run so that an overlay quad left over from the first would show as a third
    // one in the count.
    w.Frame();
    const DrawList& list = w.Frame();
    ASSERT_EQ(list.quads.size(), 2u);
    // Counts the world's quads alone, so it is also the index at which the appended ones begin.
    EXPECT_EQ(w.world.Get<RenderService>().worldQuadCount(), 1u);
    EXPECT_EQ(list.quads[1].v[0].color.b, 0.25f);
}

TEST(Material, ColourProperties) {
    Material sprite = Material::SpriteDefault();
    EXPECT_TRUE(sprite.HasProperty("_Color"));
    EXPECT_EQ(sprite.GetColor("_Color"), Color::White());

    Material plain("Plain");
    EXPECT_FALSE(plain.HasProperty("_Color"));
    // A missing colour reads as Clear, just like one set to Clear; HasProperty or FindColor tells
    // the two apart.
    EXPECT_EQ(plain.GetColor("_Color"), Color::Clear());
    EXPECT_FALSE(plain.FindColor("_Color").has_value());
    plain.SetColor("_TintColor", {1, 0, 0, 1});
    plain.SetColor("_TintColor", {0, 1, 0, 1});
    EXPECT_EQ(plain.colors.size(), 1u) << "setting again replaces";
    EXPECT_EQ(plain.GetColor("_TintColor"), Color(0, 1, 0, 1));
    EXPECT_FALSE(plain.HasProperty("_Color"));
}

TEST(Material, EachRendererHasItsOwn) {
    RenderWorld w;
    SpriteRenderer* a = w.AddSprite("A", nullptr);
    SpriteRenderer* b = w.AddSprite("B", nullptr);
    a->material().SetColor("_Color", {1, 1, 1, 0});
    // A SpriteRenderer starts with a white "_Color"; B still has it, so the change to A went into
    // A's own material.
    EXPECT_EQ(b->material().GetColor("_Color"), Color::White());
    Renderer* bare = w.world.CreateGameObject("Bare")->AddComponent<Renderer>();
    // The plain Renderer starts without "_Color", unlike the sprite renderers above.
    EXPECT_FALSE(bare->material().HasProperty("_Color"));
}

}  // namespace
}  // namespace engine
