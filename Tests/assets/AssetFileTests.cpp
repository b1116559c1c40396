/*
 * Checks how text, sprites, textures and sounds come out of a resources folder, from the file on
 * disk to the loaded object. Each test writes its files through the fixture, loads them by a path
 * without extension and compares the fields. Comparing the pointers of repeated loads shows that
 * an asset is built once and then shared. The error log is checked too, since some failures must
 * be silent and others must leave one line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Engine/assets/Resources.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/render/PixelImage.h"
#include "Engine/render/PngWriter.h"
#include "Engine/render/Sprite.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

// A mono 16-bit PCM WAV file of `frames` silent frames.
std::string Wav(int rate, int frames) {
    std::string out;
    // Appends the bytes in memory order. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(frames) * 2;
    out += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk,
    // 8 for the data chunk's header, then the samples. For 800 frames that is 36 + 1600 = 1636.
    u32(36 + data);
    out += "WAVEfmt ";
    // The format chunk: 16 bytes long, format 1 for PCM, one channel, frame rate, bytes per
    // second, 2 bytes per frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    out.append(data, '\0');
    return out;
}

class AssetFiles : public AssetsTest {};

TEST_F(AssetFiles, TextAssetsAreSharedAndLoseTheirByteOrderMark) {
    // The first three bytes are the UTF-8 byte order mark, which a JSON parser may reject if it
    // stays in the text.
    Write("Resources/Music/Song.json", "\xEF\xBB\xBF{\"tempo\": 120}");
    Write("Resources/Texts/Story.txt", "第一行\n");
    auto song = Resources::Load<TextAsset>("Music/Song");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->text, "{\"tempo\": 120}");
    EXPECT_EQ(song->name, "Song");
    // Compares pointers, not text: the second load must return the very same object.
    EXPECT_EQ(Resources::Load<TextAsset>("Music/Song"), song);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Story")->text, "第一行\n");
    // Not a resource path, or nothing there: null and no log line.
    for (const char* bad :
         {"", "/Music/Song", "Music/../Music/Song", "Music//Song", "Music/Song.json", "Nope"})
        EXPECT_EQ(Resources::Load<TextAsset>(bad), nullptr) << bad;
    // The wrong paths include one with an extension and one with a parent step that would lead
    // back to the real file. They must fail as quietly as a name that does not exist.
    EXPECT_TRUE(_w.logs().empty());
}

TEST_F(AssetFiles, SpritesTakeTheirSettingsFromTheFileBesideThePicture) {
    ASSERT_TRUE(WritePng(_folder / "Resources/Sprites/Bug.png", PixelImage(8, 4, Color::Red())));
    // The settings are partial on purpose: the border names only left and top, so the right side
    // must come out as 0.
    Write(
        "Resources/Sprites/Bug.png.json",
        R"({"pivot": {"x": 0.5, "y": 0}, "pixelsPerUnit": 16, "border": {"left": 1, "top": 2}, "smooth": false})");
    ASSERT_TRUE(WritePng(_folder / "Resources/Sprites/Plain.png", PixelImage(2, 2, Color::White())));

    auto bug = Resources::Load<Sprite>("Sprites/Bug");
    ASSERT_NE(bug, nullptr) << (_w.Errors().empty() ? "" : _w.Errors()[0]);
    EXPECT_EQ(bug->name, "Bug");
    EXPECT_EQ(bug->pivot, Vector2(0.5f, 0));
    EXPECT_EQ(bug->pixelsPerUnit, 16);
    EXPECT_EQ(bug->borderLeft, 1);
    EXPECT_EQ(bug->borderTop, 2);
    EXPECT_EQ(bug->borderRight, 0);
    EXPECT_EQ(bug->rectWidth, 8);
    EXPECT_EQ(bug->rectHeight, 4);
    ASSERT_NE(bug->texture, nullptr);
    EXPECT_FALSE(bug->texture->smooth);
    EXPECT_EQ(bug->texture->width, 8);
    // The same picture as a texture is the sprite's texture; the sprite is shared too.
    EXPECT_EQ(Resources::Load<Texture>("Sprites/Bug"), bug->texture);
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Bug"), bug);

    auto plain = Resources::Load<Sprite>("Sprites/Plain");
    ASSERT_NE(plain, nullptr);
    // Without a settings file the sprite gets 100 pixels per unit and a pivot in the middle.
    EXPECT_EQ(plain->pixelsPerUnit, 100);
    EXPECT_EQ(plain->pivot, Vector2(0.5f, 0.5f));

    // A template field takes the sprite by its resource path.
    WriteTemplate("Prefabs/Bug",
                  R"({"components": [{"$type": "SpriteHolder", "sprite": {"$asset": "Sprites/Bug"}}]})");
    GameObject* t = Resources::Load<GameObject>("Prefabs/Bug");
    ASSERT_NE(t, nullptr);
    // The template must hold the shared sprite loaded above, not a second copy of it.
    EXPECT_EQ(t->GetComponent<SpriteHolder>()->sprite, bug);
    EXPECT_TRUE(_w.Errors().empty());
}

// A setting of the wrong type fails the whole sprite instead of falling back to the default. The
// one error line must name the settings file, not just the picture, and the field.
TEST_F(AssetFiles, ABadSpriteSettingsFileIsAnErrorNamingIt) {
    ASSERT_TRUE(WritePng(_folder / "Resources/Sprites/Bug.png", PixelImage(2, 2, Color::Red())));
    Write("Resources/Sprites/Bug.png.json", R"({"pixelsPerUnit": "many"})");
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Bug"), nullptr);
    ASSERT_EQ(_w.Errors().size(), 1u);
    EXPECT_NE(_w.Errors()[0].find("Bug.png.json"), std::string::npos) << _w.Errors()[0];
    EXPECT_NE(_w.Errors()[0].find("field 'pixelsPerUnit'"), std::string::npos) << _w.Errors()[0];
}

TEST_F(AssetFiles, AudioClipsAreDecodedOnceAndShared) {
    Write("Resources/sounds/Hit.wav", Wav(8000, 800));
    auto hit = Resources::Load<AudioClip>("sounds/Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "Hit");
    EXPECT_EQ(hit->frequency(), 8000);
    EXPECT_EQ(hit->samples(), 800);
    // 800 frames at 8000 per second last 0.1 s.
    EXPECT_NEAR(hit->length(), 0.1f, 1e-4f);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/Hit"), hit);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/Miss"), nullptr);
}

}  // namespace
}  // namespace engine::test
