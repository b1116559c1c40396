// Clip tracks sampled at chosen times, and clip files read and refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Engine/render/Sprite.h"
#include "Engine/tween/anim/AnimationClip.h"
#include "Engine/tween/anim/AnimationClipLoader.h"

namespace engine {
namespace {

// Values given with fewer than four numbers are filled up with zeros, so a scale key leaves the
// fourth at 0.
ClipKey Key(float time, std::array<float, 4> value) {
    ClipKey k;
    k.time = time;
    k.value = value;
    return k;
}

// The first key is at 0.25, not 0, so that the tests can also sample before any key. The x value
// stays at 3 over the last stretch while y falls from 2 to 0.
ClipTrack ScaleTrack(bool stepped) {
    ClipTrack t;
    t.property = ClipProperty::LocalScale;
    t.stepped = stepped;
    t.keys = {Key(0.25f, {1, 1, 1}), Key(0.5f, {3, 2, 1}), Key(1.0f, {3, 0, 1})};
    return t;
}

TEST(ClipTrack, SamplesLinearlyBetweenKeysAndHoldsOutside) {
    ClipTrack t = ScaleTrack(false);
    struct Case {
        float time;
        float x, y;
    };
    // 0.375 is halfway between the first two keys, so x = (1 + 3) / 2 = 2 and y = (1 + 2) / 2 =
    // 1.5. Times 0 and 5 lie outside the keys and take the first and the last value.
    const Case cases[] = {{0, 1, 1},     {0.25f, 1, 1}, {0.375f, 2, 1.5f}, {0.5f, 3, 2},
                          {0.75f, 3, 1}, {1, 3, 0},     {5, 3, 0}};
    for (const Case& c : cases) {
        auto v = t.Sample(c.time);
        EXPECT_FLOAT_EQ(v[0], c.x) << c.time;
        EXPECT_FLOAT_EQ(v[1], c.y) << c.time;
    }
}

TEST(ClipTrack, SteppedTracksHoldEachKeyUntilTheNext) {
    ClipTrack t = ScaleTrack(true);
    EXPECT_FLOAT_EQ(t.Sample(0.49f)[0], 1);
    // A key takes over at exactly its own time, not just after it.
    EXPECT_FLOAT_EQ(t.Sample(0.5f)[0], 3);
    EXPECT_FLOAT_EQ(t.Sample(0.99f)[1], 2);
    // Addresses are compared, so KeyAt must point into the track's own list, not at a copy. Before
    // the first key it gives the first, and past the end the last.
    EXPECT_EQ(t.KeyAt(0.1f), &t.keys[0]);
    EXPECT_EQ(t.KeyAt(0.5f), &t.keys[1]);
    EXPECT_EQ(t.KeyAt(7), &t.keys[2]);
}

TEST(AnimationClip, NormaliseSortsByTimeAndTakesTheLatestTimeAsLength) {
    AnimationClip c;
    c.tracks.push_back(ScaleTrack(false));
    // Puts the keys in the order 1.0, 0.5, 0.25, so that Normalise has something to sort.
    std::swap(c.tracks[0].keys[0], c.tracks[0].keys[2]);
    c.events = {{1.5f, "Late"}, {0.5f, "Early"}};
    c.Normalise();
    EXPECT_FLOAT_EQ(c.tracks[0].keys[0].time, 0.25f);
    EXPECT_EQ(c.events[0].method, "Early");
    // The late event at 1.5 outlasts the last key at 1.0, so events count towards the length as
    // well as keys.
    EXPECT_FLOAT_EQ(c.length, 1.5f);
}

// Gives each test a folder of its own under the system temp directory, with the test's name in its
// path so that different tests don't share files. The destructor removes it with everything
// inside.
class ClipFile : public ::testing::Test {
protected:
    ClipFile() {
        _dir = std::filesystem::temp_directory_path() /
               ("tween-clip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    ~ClipFile() override { std::filesystem::remove_all(_dir); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto path = _dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned and read.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path _dir;
};

TEST_F(ClipFile, ReadsEveryKindOfTrackAndEventThroughAStream) {
    // The scale and sprite keys are out of time order on purpose, and no length is given: the
    // loader has to sort the keys and work out the length itself.
    auto path = Write("Burst.anim.json", R"({
        "tracks": [
          { "property": "localScale", "keys": [ { "time": 0.5, "value": [2, 2, 1] }, { "time": 0, "value": [1, 1, 1] } ] },
          { "property": "alpha", "path": "Glow", "interpolation": "step",
            "keys": [ { "time": 0, "value": 1 }, { "time": 0.25, "value": 0.5 } ] },
          { "property": "color", "keys": [ { "time": 0, "value": [1, 0, 0, 1] } ] },
          { "property": "sprite", "keys": [ { "time": 0.125, "sprite": "Fx/B" }, { "time": 0, "sprite": "Fx/A" } ] }
        ],
        "events": [ { "time": 0.75, "method": "AnimMethod" } ]
    })");
    // Two separate empty sprites, told apart only by their pointers, which is enough to see which
    // one a key received.
    std::map<std::string, std::shared_ptr<Sprite>> sprites = {{"Fx/A", std::make_shared<Sprite>()},
                                                              {"Fx/B", std::make_shared<Sprite>()}};
    auto stream = OpenFileStream(path);
    ASSERT_TRUE(stream);
    // The resolver turns a sprite path from the file into a sprite and returns null for a path it
    // doesn't know.
    AnimationClipLoad load =
        LoadAnimationClip(*stream, "Burst", [&](std::string_view p) -> std::shared_ptr<Sprite> {
            auto it = sprites.find(std::string(p));
            return it == sprites.end() ? nullptr : it->second;
        });
    ASSERT_TRUE(load) << load.error;
    const AnimationClip& c = *load.clip;
    EXPECT_EQ(c.name, "Burst");
    EXPECT_FLOAT_EQ(c.length, 0.75f);  // the latest time, here the event's
    ASSERT_EQ(c.tracks.size(), 4u);
    EXPECT_EQ(c.tracks[0].property, ClipProperty::LocalScale);
    // Halfway between the sorted keys at 0 and 0.5, so the scale is 1.5.
    EXPECT_FLOAT_EQ(c.tracks[0].Sample(0.25f)[0], 1.5f);
    EXPECT_EQ(c.tracks[1].path, "Glow");
    EXPECT_TRUE(c.tracks[1].stepped);
    // The step holds the first value, 1, until the key at 0.25; blending would already give 0.6
    // here.
    EXPECT_FLOAT_EQ(c.tracks[1].Sample(0.2f)[0], 1);
    EXPECT_FLOAT_EQ(c.tracks[2].Sample(0)[3], 1);
    // The file names no interpolation for this track: sprites can't be blended, so it is expected
    // to be stepped anyway.
    EXPECT_TRUE(c.tracks[3].stepped);
    EXPECT_EQ(c.tracks[3].keys[0].sprite, "Fx/A");
    // 0.2 is past the key at 0.125, so the second sprite shows, and it must be the very object the
    // resolver returned.
    EXPECT_EQ(c.tracks[3].KeyAt(0.2f)->spriteAsset, sprites["Fx/B"]);
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_EQ(c.events[0].method, "AnimMethod");
}

TEST_F(ClipFile, AnExplicitLengthIsKept) {
    AnimationClipLoad load =
        ParseAnimationClip(R"({"length": 2, "events": [{"time": 0.5, "method": "M"}]})", "Long");
    ASSERT_TRUE(load) << load.error;
    // The only event is at 0.5, so a length worked out from the contents would be 0.5 instead of
    // 2.
    EXPECT_FLOAT_EQ(load.clip->length, 2);
}

TEST(ClipParse, FaultsAreRefusedWithAMessageThatSaysWhere) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each text holds one fault, and `mentions` is the part of the message that names the place or
    // the problem. The misspelt "lenght" is deliberate: an unknown member must be refused, not
    // ignored. An alpha value is a bare number, so even the one-element list [1] is a fault, and a
    // sprite key takes "sprite" in place of "value".
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"lenght": 1})", "unknown member \"lenght\""},
        {R"({"length": -1})", "length: must not be negative"},
        {R"({"tracks": {}})", "tracks: must be a list"},
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0,0,0]}]}]})",
         "unknown property \"position\""},
        {R"({"tracks": [{"property": "localScale", "keys": []}]})", "tracks[0]: needs a list of \"keys\""},
        {R"({"tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
         "tracks[0].keys[0].value: must be a list of 3 numbers"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": [1]}]}]})",
         "tracks[0].keys[0].value: must be a number"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"time": "0", "value": 1}]}]})",
         "tracks[0].keys[0].time: must be a number of seconds"},
        {R"({"tracks": [{"property": "alpha", "interpolation": "cubic", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].interpolation"},
        {R"({"tracks": [{"property": "sprite", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].keys[0]: unknown member \"value\""},
        {R"({"events": [{"time": 1}]})", "events[0]: needs a \"method\" name"},
        {R"({"events": [{"time": -0.5, "method": "M"}]})", "events[0].time: must not be negative"},
    };
    for (const Case& c : cases) {
        AnimationClipLoad load = ParseAnimationClip(c.json, "Bad");
        EXPECT_FALSE(load) << c.json;
        EXPECT_NE(load.error.find(c.mentions), std::string::npos) << load.error;
        // The message must also quote the clip's name as passed to the parser, so that a reader
        // can tell which file is at fault.
        EXPECT_NE(load.error.find("\"Bad\""), std::string::npos) << load.error;
    }
}

TEST(ClipParse, ASpriteTheResolverCannotFindIsAnError) {
    const char* json =
        R"({"tracks": [{"property": "sprite", "keys": [{"time": 0, "sprite": "Fx/Missing"}]}]})";
    // This resolver finds nothing, which must fail the whole clip rather than leave a key with a
    // null sprite.
    AnimationClipLoad load =
        ParseAnimationClip(json, "Fx", [](std::string_view) { return std::shared_ptr<Sprite>(); });
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("sprite \"Fx/Missing\" not found"), std::string::npos) << load.error;
    // Without a resolver the path is kept for later.
    AnimationClipLoad unresolved = ParseAnimationClip(json, "Fx");
    ASSERT_TRUE(unresolved);
    EXPECT_EQ(unresolved.clip->tracks[0].keys[0].sprite, "Fx/Missing");
    EXPECT_EQ(unresolved.clip->tracks[0].keys[0].spriteAsset, nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every clip shipped in the assets reads cleanly, and its sprite frames name PNGs that exist.
TEST(ShippedClips, EveryClipFileReadsAndItsSpritesExist) {
    // Sprite paths in clips are relative to this folder and have no extension, so "Fx/A" stands
    // for Fx/A.png below it.
    const std::filesystem::path resources = std::filesystem::path(TAMSINE_ASSETS_DIR) / "Resources";
    const std::filesystem::path anims = resources / "Anims";
    int checked = 0;
    if (std::filesystem::is_directory(anims))
        for (const auto& entry : std::filesystem::directory_iterator(anims)) {
            const std::string file = entry.path().filename().string();
            const std::string suffix = ".anim.json";
            // The size test comes first, so the subtraction can't wrap below zero. With <= it also
            // passes over a file named only ".anim.json", which would leave an empty clip name.
            if (file.size() <= suffix.size() ||
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            auto stream = OpenFileStream(entry.path());
            ASSERT_TRUE(stream) << file;
            // The clip's name is the file name without the suffix: "Burst.anim.json" gives
            // "Burst". No resolver is passed, so sprite paths stay as text and are looked up on
            // disk below.
            AnimationClipLoad load = LoadAnimationClip(*stream, file.substr(0, file.size() - suffix.size()));
            // Stops the test here on a bad clip, because the loop below reads load.clip.
            ASSERT_TRUE(load) << load.error;
            for (const ClipTrack& track : load.clip->tracks) {
                if (track.property != ClipProperty::Sprite) continue;
                for (const ClipKey& key : track.keys) {
                    EXPECT_TRUE(std::filesystem::exists(resources / (key.sprite + ".png")))
                        << file << ": " << key.sprite;
                }
            }
            ++checked;
        }
    // With no clip read the test is reported as skipped, so a missing or empty folder doesn't look
    // like a pass.
    if (checked == 0) GTEST_SKIP() << "no clip files under " << anims;
}

}  // namespace
}  // namespace engine
