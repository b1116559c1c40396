// A scene load lets go of the assets that only the replaced scene used; what a surviving object
// or the game's code still holds stays the same shared asset.
#include <gtest/gtest.h>

#include "Engine/assets/Resources.h"
#include "Engine/assets/SceneFiles.h"
#include "Engine/render/PngWriter.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

// Start has three objects that hold one asset each: Title a note, Keeper another note, Cover a
// sprite with its texture. Game refers to no assets, so after the switch an asset can stay only
// through a survivor or a pointer held in the test. Held.txt is in neither scene and is loaded by
// code.
class Release : public AssetsTest {
protected:
    Release() {
        Write("Scenes/BuildList.json", R"({"scenes": ["Start", "Game"]})");
        Write("Scenes/Start.scene.json", R"({"objects": [
            {"name": "Title", "components": [{"$type": "Probe", "note": {"$asset": "Notes/Intro"}}]},
            {"name": "Keeper", "components": [{"$type": "Probe", "note": {"$asset": "Notes/Kept"}}]},
            {"name": "Cover", "components": [{"$type": "SpriteHolder", "sprite": {"$asset": "Sprites/Cover"}}]}
        ]})");
        Write("Scenes/Game.scene.json", R"({"objects": [{"name": "Player"}]})");
        Write("Resources/Notes/Intro.txt", "hello");
        Write("Resources/Notes/Kept.txt", "kept");
        Write("Resources/Notes/Held.txt", "held by code");
        // The picture is written by WritePng and not by Write, so its folder is made first.
        std::filesystem::create_directories(_folder / "Resources/Sprites");
        EXPECT_TRUE(WritePng(_folder / "Resources/Sprites/Cover.png", PixelImage(4, 4, Color::Red())));
    }
};

TEST_F(Release, TheReplacedScenesAssetsGoAndWhatIsHeldStays) {
    ASSERT_TRUE(InstallSceneLoader(world()));
    ASSERT_TRUE(world().LoadSceneNow("Start"));
    _w.Step(1);
    // Weak pointers watch the assets without keeping them alive; a shared pointer here would
    // itself count as a holder.
    std::weak_ptr<TextAsset> intro = GameObject::Find("Title")->GetComponent<Probe>()->note;
    std::weak_ptr<TextAsset> kept = GameObject::Find("Keeper")->GetComponent<Probe>()->note;
    std::shared_ptr<Sprite> cover = GameObject::Find("Cover")->GetComponent<SpriteHolder>()->sprite;
    ASSERT_TRUE(intro.lock() && kept.lock() && cover && cover->texture);
    std::weak_ptr<Texture> coverTexture = cover->texture;
    std::weak_ptr<Sprite> coverSprite = cover;
    // The strong pointer was needed to reach the texture. It must go before the load, or the
    // sprite would stay because of this test.
    cover.reset();
    std::shared_ptr<TextAsset> held = Resources::Load<TextAsset>("Notes/Held");
    world().DontDestroyOnLoad(GameObject::Find("Keeper"));

    ASSERT_TRUE(world().LoadScene("Game"));
    _w.Step(2);  // the load ends one frame; the next one lets go
    EXPECT_TRUE(intro.expired());
    EXPECT_TRUE(coverSprite.expired());
    EXPECT_TRUE(coverTexture.expired()) << "the sprite's picture goes with it";
    // Had the note been dropped, kept.lock() would be null and the load would give a new object,
    // so equality shows that it is the same one.
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/Kept"), kept.lock()) << "a survivor's asset is still shared";
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/Held"), held);

    auto again = Resources::Load<TextAsset>("Notes/Intro");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "hello") << "a released asset loads again when asked for";
    EXPECT_TRUE(_w.Errors().empty());
}

TEST_F(Release, NothingIsLetGoWithoutASceneLoad) {
    // The loaded pointer is a temporary that dies on this line, so what keeps the note alive
    // afterwards is the resource system's own hold on it.
    std::weak_ptr<TextAsset> note = Resources::Load<TextAsset>("Notes/Intro");
    _w.Step(3);
    EXPECT_FALSE(note.expired())
        << "a load the code did not keep still counts as asked for until a scene goes";
}

}  // namespace
}  // namespace engine::test
