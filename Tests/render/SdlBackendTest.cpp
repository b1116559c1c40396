// The SDL backend against a real display (run under xvfb-run where there is none); every test
// here skips when no window can be opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "DisplayDrivers.h"
#include "Engine/platform/sdl/SdlHost.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/TextureLoader.h"
#include "OutputDir.h"
#include "RenderWorld.h"
#include "SpriteScene.h"

namespace engine {
namespace {

class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!host.Open("Tamsine render test", 540, 960)) GTEST_SKIP() << "no display: " << SDL_GetError();
        test::PinDisplayDriverLibraries();
    }

    // Presents one frame of the world and reads it back through a PNG file.
    PixelImage Shoot(const std::string& file) {
        host.PumpEvents(w.world);
        host.Present(w.Frame());
        const auto path = test::OutputDir() / file;
        EXPECT_TRUE(host.SaveScreenshot(path));
        auto tex = LoadTextureFromFile(path);
        return tex ? test::ImageOf(*tex) : PixelImage();
    }

    test::RenderWorld w{540, 960};
    SdlHost host;
};

TEST_F(SdlDisplay, DrawsTheSpriteScene) {
    test::BuildSpriteScene(w.world);
    PixelImage frame = Shoot("sprite-scene-sdl.png");
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.width, w.world.Get<ScreenInfo>().width) << "the screen reports the window's pixels";
    EXPECT_EQ(frame.height, w.world.Get<ScreenInfo>().height);
    for (const std::string& f : test::CheckSpriteScene(w.world, frame, 3))
        ADD_FAILURE() << f << " (renderer " << host.renderer().driverName() << ")";
}

// SDL's software renderer, chosen the way a user would choose it: the scene's upright,
// mirrored and flipped sprites go out as blits and must look as they do on the GPU renderer.
// The turned ones go to SDL's own triangle filler, which samples this scene's 2 × 2 test
// picture from its first texel only; they are not ours to judge here.
class SdlSoftwareDisplay : public SdlDisplay {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SdlDisplay::SetUp();
    }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
};

TEST_F(SdlSoftwareDisplay, DrawsTheSpriteSceneWithBlits) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    test::BuildSpriteScene(w.world);
    PixelImage frame = Shoot("sprite-scene-sdl-software.png");
    ASSERT_GT(frame.width, 0);
    for (const std::string& f : test::CheckSpriteScene(w.world, frame, 3))
        if (f.rfind("rotated", 0) != 0 && f.rfind("turned", 0) != 0) ADD_FAILURE() << f;
}

// A picture scaled over the whole window is scaled once and copied from there: the frames look
// exactly as when it is scaled every frame, tinted, see-through, over the edges or not.
TEST_F(SdlSoftwareDisplay, APrescaledFullScreenPictureLooksTheSameAsOneScaledEachFrame) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    auto tex = std::make_shared<Texture>();
    tex->width = 1080;
    tex->height = 1920;
    tex->pixels.resize(static_cast<size_t>(tex->width) * tex->height * 4);
    uint32_t noise = 12345;
    for (size_t i = 0; i < tex->pixels.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        tex->pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 128 + (noise >> 25) : noise >> 24);
    }
    struct Case {
        const char* name;
        float pixelsPerUnit;  // 192: the picture is the view; less: it hangs over every edge
        Color tint;
    };
    for (const Case& c : {Case{"exact", 192, Color::White()}, Case{"oversize", 170, Color::White()},
                          Case{"tinted", 192, Color(1, 0.5f, 0.25f, 0.6f)}}) {
        SpriteRenderer* r = w.AddSprite(c.name, CreateSprite(tex, c.pixelsPerUnit));
        r->SetColor(c.tint);
        host.renderer().prescaleFullScreen = true;
        const PixelImage once = Shoot(std::string("prescaled-") + c.name + ".png");
        Shoot("prescaled-again.png");  // from the kept copy this time
        EXPECT_EQ(host.renderer().prescaledCount(), 1u) << c.name;
        const PixelImage kept = Shoot(std::string("prescaled-kept-") + c.name + ".png");
        host.renderer().prescaleFullScreen = false;
        host.renderer().prescaleSteadySizes = false;
        const PixelImage each = Shoot(std::string("scaled-each-frame-") + c.name + ".png");
        host.renderer().prescaleSteadySizes = true;
        ASSERT_GT(each.width, 0);
        EXPECT_EQ(once.pixels, each.pixels) << c.name;
        EXPECT_EQ(kept.pixels, each.pixels) << c.name;
        EXPECT_EQ(host.renderer().prescaledCount(), 0u) << "let go once not drawn";
        w.world.DestroyImmediate(r->gameObject());
    }
}

// Noise pictures: see-through texels (alpha 128-255) or opaque ones.
std::shared_ptr<Texture> NoisePicture(int width, int height, bool opaque, uint32_t seed) {
    auto tex = std::make_shared<Texture>();
    tex->width = width;
    tex->height = height;
    tex->pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < tex->pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        tex->pixels[i] = static_cast<uint8_t>(i % 4 != 3 ? seed >> 24 : opaque ? 255 : 128 + (seed >> 25));
    }
    return tex;
}

// A picture drawn scaled at one size frame after frame is scaled once to that size and copied
// from there, wherever it moves; it looks exactly as when it is scaled every frame: see-through
// or opaque, tinted or not, over a background for a blend to show.
TEST_F(SdlSoftwareDisplay, APictureAtASteadySizeIsScaledOnceAndLooksTheSame) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    // Unscaled (96 pixels a unit fill the 540 × 960 view), so that it needs no copy of its own.
    w.AddSprite("back", CreateSprite(NoisePicture(540, 960, true, 5), 96));
    struct Case {
        const char* name;
        bool opaque;
        Color tint;
    };
    const Case cases[] = {
        {"see-through", false, Color::White()},
        {"see-through-tinted", false, Color(1, 0.5f, 0.25f, 0.6f)},
        {"opaque", true, Color::White()},
        {"opaque-tinted", true, Color(1, 0.5f, 0.25f, 1)},
        {"opaque-faded", true, Color(1, 1, 1, 0.5f)},
    };
    auto shots = [&](SpriteRenderer* r, const std::string& name) {
        std::vector<PixelImage> frames;
        r->transform()->SetPosition({-0.5f, 1, 0});
        frames.push_back(Shoot("steady-1-" + name + ".png"));
        frames.push_back(Shoot("steady-2-" + name + ".png"));
        r->transform()->SetPosition({0.75f, -2, 0});  // moved: the same scaled copy serves
        frames.push_back(Shoot("steady-3-" + name + ".png"));
        return frames;
    };
    for (const Case& c : cases) {
        SpriteRenderer* r = w.AddSprite(c.name, CreateSprite(NoisePicture(300, 180, c.opaque, 99), 130));
        r->SetColor(c.tint);
        r->sortingOrder = 1;
        host.renderer().prescaleSteadySizes = true;
        const std::vector<PixelImage> once = shots(r, std::string("once-") + c.name);
        EXPECT_EQ(host.renderer().prescaledCount(), 1u) << c.name << ": one copy, wherever it is drawn";
        host.renderer().prescaleSteadySizes = false;
        const std::vector<PixelImage> each = shots(r, std::string("each-") + c.name);
        EXPECT_EQ(host.renderer().prescaledCount(), 0u) << c.name;
        for (size_t i = 0; i < each.size(); ++i) {
            ASSERT_GT(each[i].width, 0);
            EXPECT_EQ(once[i].pixels, each[i].pixels) << c.name << ", frame " << i + 1;
        }
        w.world.DestroyImmediate(r->gameObject());
    }
    host.renderer().prescaleSteadySizes = true;
}

// A picture whose size changes every frame (one pulsing to the beat) is scaled as it is drawn:
// a copy per frame would cost more than it saves. A mirrored one is never pre-scaled either.
TEST_F(SdlSoftwareDisplay, PicturesOfChangingSizeOrMirroredAreScaledAsDrawn) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5);
    SpriteRenderer* pulse = w.AddSprite("pulse", CreateSprite(NoisePicture(300, 180, false, 3), 130));
    for (int i = 0; i < 6; ++i) {
        const float s = 1.0f + 0.05f * static_cast<float>(i);
        pulse->transform()->SetLocalScale({s, s, 1});
        host.Present(w.Frame());
        EXPECT_EQ(host.renderer().prescaledCount(), 0u) << "frame " << i;
    }
    pulse->transform()->SetLocalScale({-1, 1, 1});
    for (int i = 0; i < 3; ++i)
        host.Present(w.Frame());
    EXPECT_EQ(host.renderer().prescaledCount(), 0u) << "mirrored";
    pulse->transform()->SetLocalScale({1, 1, 1});
    for (int i = 0; i < 3; ++i)
        host.Present(w.Frame());
    EXPECT_EQ(host.renderer().prescaledCount(), 1u) << "steady at last";
}

// A picture sliding over the whole window (a panel coming in) gets no output-sized copy per
// frame: it is scaled as drawn while it moves, copied once it holds still, and every frame looks
// as when it is scaled each frame.
TEST_F(SdlSoftwareDisplay, APictureSlidingOverTheWholeWindowIsScaledAsDrawnUntilItStops) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    // 256 texels at 20 a unit: 12.8 units, over every edge of the 5.625 × 10 view wherever it is.
    SpriteRenderer* r = w.AddSprite("panel", CreateSprite(NoisePicture(256, 256, false, 21), 20));
    const float xs[] = {-0.3f, -0.2f, -0.1f, 0.0f, 0.0f, 0.0f};
    // One drawing a frame (a screenshot would draw each twice), read back before it is shown.
    auto frames = [&](std::vector<size_t>* copies) {
        std::vector<PixelImage> out;
        for (float x : xs) {
            r->transform()->SetPosition({x, 0, 0});
            host.PumpEvents(w.world);
            host.renderer().Draw(w.Frame());
            out.emplace_back();
            EXPECT_TRUE(host.renderer().ReadPixels(out.back()));
            host.renderer().Present();
            if (copies) copies->push_back(host.renderer().prescaledCount());
        }
        return out;
    };
    std::vector<size_t> copies;
    host.renderer().prescaleFullScreen = true;
    const std::vector<PixelImage> sliding = frames(&copies);
    // The first frame is copied at once (a background that never moves gains from that); the
    // second sees it moved; the fifth is the first drawn where the one before it was.
    EXPECT_EQ(copies, (std::vector<size_t>{1, 0, 0, 0, 1, 1}));
    host.renderer().prescaleFullScreen = false;
    const std::vector<PixelImage> each = frames(nullptr);
    host.renderer().prescaleFullScreen = true;
    for (size_t i = 0; i < each.size(); ++i) {
        ASSERT_GT(each[i].width, 0);
        EXPECT_EQ(sliding[i].pixels, each[i].pixels) << "frame " << i + 1;
    }
}

// Many differently scaled pictures: some get copies, up to a bound, and all look the same.
TEST_F(SdlSoftwareDisplay, MoreSteadyPicturesThanCopiesAllowedAllLookTheSame) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    for (int i = 0; i < 200; ++i)  // 20 × 10 pictures of 8 × 8 texels, each 25 pixels wide
        w.AddSprite(
            "dot", CreateSprite(NoisePicture(8, 8, false, static_cast<uint32_t>(i)), 30.72f),
            {-2.5f + 0.26f * static_cast<float>(i % 20), -4.5f + 0.9f * static_cast<float>(i / 20), 0});
    host.renderer().prescaleSteadySizes = true;
    Shoot("many-steady-1.png");
    const PixelImage copied = Shoot("many-steady-2.png");
    const size_t copies = host.renderer().prescaledCount();
    EXPECT_GT(copies, 0u);
    EXPECT_LT(copies, 200u);
    host.renderer().prescaleSteadySizes = false;
    const PixelImage each = Shoot("many-each.png");
    host.renderer().prescaleSteadySizes = true;
    ASSERT_GT(each.width, 0);
    EXPECT_EQ(copied.pixels, each.pixels);
}

// A large picture drawn only through its pre-scaled copy lets go of its full-size upload (and,
// from a file, of its pixels); drawn at another size it is uploaded again from its file, and
// every frame looks as when the upload is kept.
TEST_F(SdlSoftwareDisplay, ALargePictureDrawnOnlyPrescaledLetsGoOfItsUpload) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    PixelImage picture(1080, 1920);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y), p[1] = static_cast<uint8_t>(y / 3),
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    const auto png = test::OutputDir() / "release-background.png";
    ASSERT_TRUE(WritePng(png, picture));
    auto tex = LoadTextureFromFile(png);
    ASSERT_TRUE(tex);
    SpriteRenderer* r = w.AddSprite("background", CreateSprite(tex, 192));  // the whole view
    auto frames = [&](const std::string& name) {
        std::vector<PixelImage> out;
        r->transform()->SetLocalScale({1, 1, 1});
        out.push_back(Shoot("release-full-" + name + ".png"));
        r->transform()->SetLocalScale({1.25f, 1.25f, 1});  // over every edge: scaled anew
        out.push_back(Shoot("release-over-" + name + ".png"));
        r->transform()->SetLocalScale({0.5f, 0.5f, 1});  // a quarter of the view, drawn as it is
        r->SetColor(Color(1, 1, 1, 0.99f));              // blended, not copied
        out.push_back(Shoot("release-small-" + name + ".png"));
        r->SetColor(Color::White());
        return out;
    };
    host.renderer().releaseScaledSources = true;
    r->transform()->SetLocalScale({1, 1, 1});
    host.Present(w.Frame());
    EXPECT_EQ(host.renderer().heldUploadCount(), 1u) << "the first frame is shown before anything is let go";
    EXPECT_TRUE(tex->hasPixels());
    host.Present(w.Frame());
    EXPECT_EQ(host.renderer().cachedTextureCount(), 1u);
    EXPECT_EQ(host.renderer().heldUploadCount(), 0u) << "drawn through its output-sized copy only";
    EXPECT_FALSE(tex->hasPixels());
    const std::vector<PixelImage> released = frames("released");
    host.renderer().releaseScaledSources = false;
    const std::vector<PixelImage> kept = frames("kept");
    EXPECT_EQ(host.renderer().heldUploadCount(), 1u);
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_GT(kept[i].width, 0);
        EXPECT_EQ(released[i].pixels, kept[i].pixels) << "frame " << i + 1;
    }
}

// Opaque pictures and solid quads at full alpha are copied without blending: every frame looks
// exactly as when each is blended, and a picture with a single see-through texel, or one drawn
// see-through, still blends.
TEST_F(SdlSoftwareDisplay, OpaquePicturesCopiedWithoutBlendingLookTheSameAsBlended) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    auto picture = [](int width, int height, bool holeInTheMiddle) {
        auto tex = std::make_shared<Texture>();
        tex->width = width;
        tex->height = height;
        tex->pixels.resize(static_cast<size_t>(width) * height * 4);
        uint32_t noise = 777;
        for (size_t i = 0; i < tex->pixels.size(); ++i) {
            noise = noise * 1664525u + 1013904223u;
            tex->pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : noise >> 24);
        }
        if (holeInTheMiddle) tex->pixels[(static_cast<size_t>(height / 2) * width + width / 2) * 4 + 3] = 0;
        return tex;
    };
    struct Case {
        const char* name;
        int width, height;
        float pixelsPerUnit;  // 192 for a 1080-wide picture: the whole view
        bool hole;
        Color tint;
    };
    const Case cases[] = {
        {"opaque-full-screen", 1080, 1920, 192, false, Color::White()},
        {"opaque-tinted", 1080, 1920, 192, false, Color(1, 0.5f, 0.25f, 1)},
        {"opaque-see-through", 1080, 1920, 192, false, Color(1, 1, 1, 0.6f)},
        {"one-transparent-texel", 1080, 1920, 192, true, Color::White()},
        {"opaque-small-scaled", 200, 120, 108, false, Color::White()},
    };
    for (const Case& c : cases) {
        SpriteRenderer* back = w.AddSprite("back", CreateSprite(picture(64, 64, false), 6.4f));
        back->SetColor(Color(0.9f, 0.1f, 0.3f, 1));  // something under it for a blend to show
        SpriteRenderer* r =
            w.AddSprite(c.name, CreateSprite(picture(c.width, c.height, c.hole), c.pixelsPerUnit));
        r->SetColor(c.tint);
        r->sortingOrder = 1;
        host.renderer().copyOpaque = true;
        const PixelImage copied = Shoot(std::string("opaque-copied-") + c.name + ".png");
        host.renderer().copyOpaque = false;
        const PixelImage blended = Shoot(std::string("opaque-blended-") + c.name + ".png");
        host.renderer().copyOpaque = true;
        ASSERT_GT(blended.width, 0);
        EXPECT_EQ(copied.pixels, blended.pixels) << c.name;
        w.world.DestroyImmediate(r->gameObject());
        w.world.DestroyImmediate(back->gameObject());
    }
}

// A sprite hanging over the window's edge is still drawn where it is on screen; one wholly
// outside is left out without disturbing what follows it.
TEST_F(SdlDisplay, DrawsSpritesCutByTheEdgeAndSkipsThoseOutside) {
    w.AddCamera(5);  // 10 units high, 5.625 wide at 540 × 960
    w.AddSprite("Off", CreateSprite(MakeSolidTexture(1, 1, Color::Red()), 1), {20, 0, 0});
    // 2 units wide, centred on the right edge.
    w.AddSprite("Edge", CreateSprite(MakeSolidTexture(1, 1, Color(0, 1, 0, 1)), 0.5f), {2.8f, 0, 0});
    const PixelImage frame = Shoot("edge-sprite.png");
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.AtScreen(frame.width - 2, frame.height / 2), (Rgba8{0, 255, 0, 255}));
}

TEST_F(SdlDisplay, UploadsATextureOncePerVersion) {
    w.AddCamera(5);
    auto tex = MakeSolidTexture(1, 1, Color::Red());
    w.AddSprite("Full", CreateSprite(tex, 0.05f));  // 20 units: covers the view
    auto centre = [](const PixelImage& img) { return img.AtScreen(img.width / 2, img.height / 2); };
    EXPECT_EQ(centre(Shoot("upload-1.png")), (Rgba8{255, 0, 0, 255}));

    tex->pixels = {0, 255, 0, 255};
    EXPECT_EQ(centre(Shoot("upload-2.png")), (Rgba8{255, 0, 0, 255})) << "same version: the upload is reused";
    ++tex->version;
    EXPECT_EQ(centre(Shoot("upload-3.png")), (Rgba8{0, 255, 0, 255})) << "a new version is uploaded again";
}

TEST_F(SdlDisplay, APictureFromAFileLetsGoOfItsPixelsOnceUploaded) {
    w.AddCamera(5);
    const auto png = test::OutputDir() / "upload-drop-red.png";
    ASSERT_TRUE(WritePng(png, PixelImage(1, 1, Color::Red())));
    auto tex = LoadTextureFromFile(png);
    ASSERT_TRUE(tex && tex->hasPixels());
    w.AddSprite("Full", CreateSprite(tex, 0.05f));
    auto centre = [](const PixelImage& img) { return img.AtScreen(img.width / 2, img.height / 2); };
    host.Present(w.Frame());
    EXPECT_TRUE(tex->hasPixels()) << "let go only once the frame that uploaded it is shown";
    host.Present(w.Frame());
    EXPECT_FALSE(tex->hasPixels()) << "the renderer's copy is the one drawn";
    EXPECT_EQ(centre(Shoot("upload-drop-1.png")), (Rgba8{255, 0, 0, 255}));
    ++tex->version;  // uploaded again: decoded from the file's bytes on the way
    EXPECT_EQ(centre(Shoot("upload-drop-2.png")), (Rgba8{255, 0, 0, 255}));
}

// On the software renderer a PNG loaded undecoded is decoded straight into its upload, never
// into pixels of its own, and is drawn exactly as the same picture decoded the general way:
// see-through and opaque, at its size and scaled, and again after a new version.
TEST_F(SdlSoftwareDisplay, APngIsDecodedStraightIntoItsUploadAndLooksTheSame) {
    if (std::string(host.renderer().driverName()) != "software")
        GTEST_SKIP() << "SDL chose " << host.renderer().driverName();
    w.AddCamera(5, {0, 0}, Color(0.2f, 0.4f, 0.6f, 1));
    auto write = [](const std::string& name, const std::shared_ptr<Texture>& picture) {
        const auto path = test::OutputDir() / name;
        EXPECT_TRUE(WritePng(path, test::ImageOf(*picture)));
        return path;
    };
    const auto seeThrough = write("direct-see-through.png", NoisePicture(300, 180, false, 7));
    const auto opaque = write("direct-opaque.png", NoisePicture(540, 960, true, 8));
    auto lazy = [](const std::filesystem::path& path, int& decodes) {
        auto stream = OpenFileStream(path);
        auto tex = stream ? LoadTextureOnDemand(*stream) : nullptr;
        if (tex)
            tex->redecode = [general = tex->redecode, &decodes](std::vector<uint8_t>& out) {
                ++decodes;
                return general(out);
            };
        return tex;
    };
    auto frames = [&](const std::shared_ptr<Texture>& back, const std::shared_ptr<Texture>& front,
                      const std::string& name) {
        SpriteRenderer* b = w.AddSprite("back", CreateSprite(back, 96));  // the whole view, unscaled
        SpriteRenderer* f = w.AddSprite("front", CreateSprite(front, 130));
        f->sortingOrder = 1;
        std::vector<PixelImage> out;
        out.push_back(Shoot("direct-1-" + name + ".png"));
        f->transform()->SetLocalScale({1.5f, 1.5f, 1});
        ++back->version;  // uploaded again
        out.push_back(Shoot("direct-2-" + name + ".png"));
        w.world.DestroyImmediate(b->gameObject());
        w.world.DestroyImmediate(f->gameObject());
        return out;
    };
    int decodes = 0;
    const std::vector<PixelImage> direct = frames(lazy(opaque, decodes), lazy(seeThrough, decodes), "direct");
    EXPECT_EQ(decodes, 0) << "no pixels decoded apart from the uploads";
    const std::vector<PixelImage> general =
        frames(LoadTextureFromFile(opaque), LoadTextureFromFile(seeThrough), "general");
    for (size_t i = 0; i < general.size(); ++i) {
        ASSERT_GT(general[i].width, 0);
        EXPECT_EQ(direct[i].pixels, general[i].pixels) << "frame " << i + 1;
    }
}

TEST_F(SdlDisplay, FreesUploadsOfTexturesNobodyHolds) {
    w.AddCamera(5);
    SpriteRenderer* a = w.AddSprite("A", CreateSprite(MakeSolidTexture(2, 2, Color::White())));
    SpriteRenderer* b = w.AddSprite("B", CreateSprite(MakeSolidTexture(2, 2, Color::White())));
    host.Present(w.Frame());
    EXPECT_EQ(host.renderer().cachedTextureCount(), 2u);
    a->sprite.reset();
    for (int i = 0; i < 130; ++i)
        host.Present(w.Frame());
    EXPECT_EQ(host.renderer().cachedTextureCount(), 1u);
    // A new picture's upload first frees those nobody holds (a scene change's), at once.
    b->sprite = CreateSprite(MakeSolidTexture(2, 2, Color::White()));
    host.Present(w.Frame());
    EXPECT_EQ(host.renderer().cachedTextureCount(), 1u);
}

TEST_F(SdlDisplay, GameControllersStartOnceTheFirstFrameIsShown) {
    EXPECT_FALSE(host.window().controllersStarted()) << "the first frame does not wait for them";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    host.Present(w.Frame());
    EXPECT_EQ(host.window().controllersStarted(), SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0);
    if (!host.window().controllersStarted()) GTEST_SKIP() << "no controller subsystem: " << SDL_GetError();
    host.Present(w.Frame());
    host.Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "closed with the window";
}

TEST_F(SdlDisplay, PumpsEventsIntoTheWorld) {
    int pw = host.pixelWidth(), ph = host.pixelHeight();
    ASSERT_GT(pw, 0);
    // Let the window system's own events (mapping, the pointer entering) go by first.
    for (int i = 0; i < 5; ++i)
        host.PumpEvents(w.world);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 200;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(host.PumpEvents(w.world));
    const InputState& in = w.world.Get<InputState>();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(w.world.Get<ScreenInfo>().width, pw);
    EXPECT_EQ(w.world.Get<ScreenInfo>().height, ph);
    EXPECT_GT(in.mousePosition().y, ph / 2.0f) << "y is measured from the bottom";

    ASSERT_TRUE(host.PumpEvents(w.world));
    EXPECT_FALSE(in.GetMouseButtonDown(0)) << "a new frame clears the edge";
    EXPECT_TRUE(in.GetMouseButton(0));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.PumpEvents(w.world));
}

}  // namespace
}  // namespace engine
