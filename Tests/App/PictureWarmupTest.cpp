// The first scene's pictures decoded beside the window's opening: only the pictures the scene
// loaded get pixels, the same pixels a decode on first draw would give.
#include <gtest/gtest.h>

#include "App/PictureWarmup.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/render/PixelImage.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/TextureLoader.h"
#include "Tests/testkit/TempFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace app {
namespace {

using engine::test::TempFolder;

// An assets folder with two pictures that one scene names, and a build list.
struct WarmupAssets {
    TempFolder folder;
    WarmupAssets() {
        folder.Write("Scenes/BuildList.json", R"({"scenes": ["Start", "Other"]})");
        folder.Write("Scenes/Start.scene.json",
                     R"({"objects": [{"name": "Back", "sprite": "Pics/Back"}, {"name": "Pics/Missing"},
                         {"sprite": "Pics/Button"}, {"again": "Pics/Back"}, {"file": "Pics/Back.png"}]})");
        folder.Write("Scenes/Other.scene.json", R"({"sprite": "Pics/Button"})");
        std::filesystem::create_directories(folder / "Resources/Pics");
        engine::PixelImage back(64, 48, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
        for (int x = 0; x < 64; ++x)
            back.pixels[static_cast<size_t>(x) * 4 + 3] = static_cast<uint8_t>(x * 4);  // a row of alphas
        EXPECT_TRUE(engine::WritePng(folder / "Resources/Pics/Back.png", back));
        EXPECT_TRUE(engine::WritePng(folder / "Resources/Pics/Button.png", engine::PixelImage(8, 8)));
    }
};

TEST(PictureWarmup, FindsEachPictureTheSceneNamesOnce) {
    WarmupAssets a;
    const std::string text = R"({"a": "Pics/Back", "b": "Pics/Missing", "c": "Pics/Button", "d": "Pics/Back",
                                 "e": "Pics/Back.png", "f": "/Pics/Back", "g": "Pics\\/Back", "h": ""})";
    EXPECT_EQ(PicturesNamedIn(text, a.folder.path()), (std::vector<std::string>{"Pics/Back", "Pics/Button"}));
}

TEST(PictureWarmup, GivesPixelsOnlyToPicturesTheSceneLoaded) {
    struct Case {
        const char* what;
        std::optional<std::string> scene;
    };
    for (const Case& c :
         {Case{"named scene", std::string("Start")}, Case{"build list's first", std::nullopt}}) {
        SCOPED_TRACE(c.what);
        WarmupAssets a;
        engine::test::TestWorld tw(engine::test::Booted{a.folder.path()});
        auto& store = tw->Get<engine::ResourceStore>();
        store.decodePicturesOnDemand = true;
        PictureWarmup warmup;
        warmup.Start(a.folder.path(), c.scene);
        // The scene loaded one of its two pictures, undecoded.
        const std::shared_ptr<engine::Sprite> back = store.Load<engine::Sprite>("Pics/Back");
        ASSERT_TRUE(back && back->texture);
        ASSERT_FALSE(back->texture->hasPixels());
        const size_t loaded = store.loadedAssetCount();

        EXPECT_EQ(warmup.Install(store), 1);
        EXPECT_EQ(store.loadedAssetCount(), loaded);  // the other picture was not loaded for it
        ASSERT_TRUE(back->texture->hasPixels());
        std::vector<uint8_t> fresh;
        int w = 0, h = 0;
        const auto stream = store.Open("Resources/Pics/Back.png");
        ASSERT_TRUE(stream);
        ASSERT_TRUE(engine::DecodePicture(engine::ReadAll(*stream), w, h, fresh));
        EXPECT_EQ(back->texture->pixels, fresh);
        EXPECT_EQ(warmup.Install(store), 0);  // once
    }
}

TEST(PictureWarmup, APictureAlreadyDecodedIsLeftAlone) {
    WarmupAssets a;
    engine::test::TestWorld tw(engine::test::Booted{a.folder.path()});
    auto& store = tw->Get<engine::ResourceStore>();
    store.decodePicturesOnDemand = true;
    PictureWarmup warmup;
    warmup.Start(a.folder.path(), std::string("Start"));
    const std::shared_ptr<engine::Sprite> back = store.Load<engine::Sprite>("Pics/Back");
    ASSERT_TRUE(back && back->texture);
    back->texture->redecode = nullptr;  // drawn into: the file no longer holds what it shows
    back->texture->pixels.assign(64 * 48 * 4, 7);
    EXPECT_EQ(warmup.Install(store), 0);
    EXPECT_EQ(back->texture->pixels, std::vector<uint8_t>(64 * 48 * 4, 7));
}

}  // namespace
}  // namespace app
