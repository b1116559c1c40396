/*
 * Builds one fixed scene of coloured sprites and checks a rendered image of it at chosen world
 * points. BuildSpriteScene and SpriteSceneChecks belong together: the points and colours follow
 * from the sprites' positions, turns and tints, so a change to one needs the same change in the
 * other. CheckSpriteScene projects each point through the world's main camera, so the scene must
 * have been built in that world first. It returns failures as text instead of asserting, which
 * leaves the reporting to the caller.
 */
#include "SpriteScene.h"

#include <cmath>
#include <cstdlib>

#include "Engine/render/Camera.h"
#include "Engine/render/SpriteFactory.h"
#include "Engine/render/SpriteRenderer.h"

namespace engine::test {

namespace {

// 2 × 2 texels: red top-left, green top-right, blue bottom-left, yellow bottom-right.
std::shared_ptr<Texture> QuadrantTexture() {
    auto t = std::make_shared<Texture>();
    t->width = 2;
    t->height = 2;
    // Without smoothing each quadrant is one flat colour, so a point inside it shows the texel's
    // exact value.
    t->smooth = false;
    t->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    return t;
}

SpriteRenderer* Add(World& w, const char* name, std::shared_ptr<Sprite> s, Vector3 at) {
    GameObject* go = w.CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(s);
    return r;
}

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
// The turned sprite reaches about 0.57 units up and down from y = 4.2, which fits between the top
// of the plain sprite at 3.5 and the top of the view at 5. TurnedQuadrant uses the same two
// constants, so its points move with the sprite.
constexpr Vector3 kTurnedAt{0, 4.2f, 0};
constexpr Vector3 kTurnedScale{0.5f, 0.3f, 1};

// Where the centre of a quadrant (±0.5 local units) of the turned sprite lands.
Vector2 TurnedQuadrant(float lx, float ly) {
    // Scale, then rotation, then translation, as the sprite's own matrix applies them. For (0.5,
    // 0.5) the scaled point is (0.25, 0.15), which turns to (0.07, 0.28) and lands at (0.07,
    // 4.48).
    const float c = std::cos(45 * Mathf::Deg2Rad), s = std::sin(45 * Mathf::Deg2Rad);
    const float x = lx * kTurnedScale.x, y = ly * kTurnedScale.y;
    return {kTurnedAt.x + x * c - y * s, kTurnedAt.y + x * s + y * c};
}

}  // namespace

void BuildSpriteScene(World& w) {
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    // Half the view's height: 10 units over 960 pixels gives 96 pixels a unit.
    c->orthographicSize = 5;
    c->backgroundColor = Color::Black();

    // One unit per texel: each sprite is 2 × 2 units, each quadrant 1 × 1 (96 pixels here).
    auto quad = CreateSprite(QuadrantTexture(), 1);
    Add(w, "Plain", quad, {-1.4f, 2.5f, 0});
    Add(w, "Mirrored", quad, {1.4f, 2.5f, 0})->transform()->SetLocalScale({-1, 1, 1});
    // A quarter turn anticlockwise carries the red top-left quadrant to the bottom left and green
    // to the top left.
    Add(w, "Rotated", quad, {-1.4f, -0.5f, 0})->transform()->SetLocalEulerAngles({0, 0, 90});

    // Turned 45° after a non-uniform scale: the full world matrix, with slanted edges.
    SpriteRenderer* turned = Add(w, "Turned", quad, kTurnedAt);
    turned->transform()->SetLocalEulerAngles({0, 0, 45});
    turned->transform()->SetLocalScale(kTurnedScale);

    // 4 texels at 2 per unit make this sprite 2 × 2 units, as large as the others.
    auto white = CreateSprite(MakeSolidTexture(4, 4, Color::White()), 2);
    Add(w, "Tinted", white, {1.4f, -0.5f, 0})->SetColor({1, 0.5f, 0, 0.5f});

    auto* flipped = Add(w, "Flipped", quad, {1.4f, -3.5f, 0});
    // Turned over, the sprite has blue at its top left, and the material's grey halves each
    // colour, so 255 becomes 128.
    flipped->flipY = true;
    flipped->material().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});

    // Made first but drawn last: its sorting order is higher.
    auto redSquare = CreateSprite(MakeSolidTexture(2, 2, Color::Red()), 1);
    auto blueSquare = CreateSprite(MakeSolidTexture(2, 2, {0, 0, 1, 1}), 1);
    // Red spans x from -2.9 to -0.9 and blue from -1.9 to 0.1. The check at -1.4 lies in the
    // overlap and the one at -0.3 on blue alone.
    Add(w, "FrontRed", redSquare, {-1.9f, -3.5f, 0})->sortingOrder = 1;
    Add(w, "BackBlue", blueSquare, {-0.9f, -3.5f, 0})->sortingOrder = 0;
}

// Points sit at quadrant centres, 0.5 units from the middle of an unscaled sprite. That is 48
// pixels from the nearest colour edge, so small differences in edge coverage between renderers
// don't matter.
std::vector<PixelCheck> SpriteSceneChecks() {
    return {
        {"plain top-left", {-1.9f, 3.0f}, kRed},
        {"plain top-right", {-0.9f, 3.0f}, kGreen},
        {"plain bottom-left", {-1.9f, 2.0f}, kBlue},
        {"plain bottom-right", {-0.9f, 2.0f}, kYellow},
        {"mirrored top-left", {0.9f, 3.0f}, kGreen},
        {"mirrored top-right", {1.9f, 3.0f}, kRed},
        {"mirrored bottom-left", {0.9f, 2.0f}, kYellow},
        {"rotated top-left", {-1.9f, 0.0f}, kGreen},
        {"rotated top-right", {-0.9f, 0.0f}, kYellow},
        {"rotated bottom-left", {-1.9f, -1.0f}, kRed},
        {"rotated bottom-right", {-0.9f, -1.0f}, kBlue},
        {"turned top-left", TurnedQuadrant(-0.5f, 0.5f), kRed},
        {"turned top-right", TurnedQuadrant(0.5f, 0.5f), kGreen},
        {"turned bottom-left", TurnedQuadrant(-0.5f, -0.5f), kBlue},
        {"turned bottom-right", TurnedQuadrant(0.5f, -0.5f), kYellow},
        {"tinted, half alpha over black", {1.4f, -0.5f}, {128, 64, 0, 255}},
        {"flipped top-left, material grey", {0.9f, -3.0f}, {0, 0, 128, 255}},
        {"flipped bottom-left, material grey", {0.9f, -4.0f}, {128, 0, 0, 255}},
        {"flipped bottom-right, material grey", {1.9f, -4.0f}, {0, 128, 0, 255}},
        {"sorting: overlap shows the higher order", {-1.4f, -3.5f}, kRed},
        {"sorting: blue outside the overlap", {-0.3f, -3.5f}, kBlue},
        {"background between sprites", {0.0f, 1.0f}, kBlack},
    };
}

std::vector<std::string> CheckSpriteScene(const World& world, const PixelImage& image, int tolerance) {
    std::vector<std::string> failures;
    const Camera* cam = Camera::MainOf(world);
    if (!cam) return {"no main camera"};
    // The projection is made for the image's own size, so world points land on the matching
    // pixels.
    const CameraProjection view = cam->ProjectionFor(image.width, image.height);
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    for (const PixelCheck& c : SpriteSceneChecks()) {
        Vector3 s;
        view.WorldToScreen(c.worldPoint, s);
        // The cast drops the fraction, which picks the pixel that contains the point.
        Rgba8 got = image.AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
        if (!close(got.r, c.expected.r) || !close(got.g, c.expected.g) || !close(got.b, c.expected.b) ||
            !close(got.a, c.expected.a))
            failures.push_back(c.what + ": got (" + std::to_string(got.r) + ", " + std::to_string(got.g) +
                               ", " + std::to_string(got.b) + ", " + std::to_string(got.a) + ")");
    }
    return failures;
}

// Copies the pixel field as it stands and decodes nothing, so the texture must already hold its
// pixels.
PixelImage ImageOf(const Texture& texture) {
    PixelImage img;
    img.width = texture.width;
    img.height = texture.height;
    img.pixels = texture.pixels;
    return img;
}

}  // namespace engine::test
