/*
 * Feeds damaged JSON to the template loader and the scene loader and checks that a load ends in
 * one of two ways, a usable result or a reported failure with nothing left over. Variants turns
 * one good text into a list of cuts and random edits; the two tests write these to files, load
 * them and sort the outcome by the returned pointer or by the error lines. The logs are cleared
 * before a load, so the errors counted belong to that variant alone. The seeds are fixed, so a
 * failing text comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "Engine/assets/SceneFiles.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

// Truncated and mangled versions of good files: each load either works or gives one error line
// and leaves no object behind; none crashes (this suite runs under the sanitizer build too).

constexpr const char* kTemplate = R"({
    "tag": "Enemy",
    "transform": {"localPosition": {"x": 1, "y": 2, "z": 0}, "localEulerAngles": {"x": 0, "y": 0, "z": 90}},
    "components": [
        {"$type": "Probe", "value": 5, "label": "boss", "target": {"$ref": "Body/Eye"}, "peer": {"$ref": "Body"},
         "group": [{"$ref": "."}, null], "named": {"eye": {"$ref": "Body/Eye", "$component": "Probe"}},
         "note": {"$asset": "Texts/Note"}, "spawn": {"$asset": "Prefabs/Bullet"}},
        {"$type": "Mover", "tint": {"r": 1, "g": 0, "b": 0, "a": 0.5}, "mood": 2, "keys": [0.5, 1],
         "names": {"1": "one"}, "shape": {"$type": "Star", "points": 7, "owner": {"$ref": "Body"}}}
    ],
    "children": [
        {"name": "Body", "panelTransform": {"size": {"x": 3, "y": 4}},
         "components": [{"$type": "Probe", "value": 1, "peer": {"$ref": "Body/Eye"}}],
         "children": [{"name": "Eye", "components": [{"$type": "Probe", "$enabled": false}]}]},
        {"$template": "Prefabs/Bullet", "name": "Shot", "active": false}
    ]
})";

constexpr const char* kScene = R"({"objects": [
    {"name": "Player", "tag": "Player", "components": [{"$type": "Probe", "value": 7, "target": {"$ref": "Level/Goal"},
                                                       "spawn": {"$asset": "Prefabs/Bullet"}}]},
    {"name": "Level", "children": [{"name": "Goal", "components": [{"$type": "Marker"}]},
                                   {"$template": "Prefabs/Bullet", "name": "Shot"}]},
    {"name": "Sleeper", "active": false, "components": [{"$type": "Mover", "keys": [1, 2, 3]}]}
]})";

// Cuts come first, then count edited texts. The cuts have lengths 0, 3, 6 and so on below the full
// length: a text of 10 characters gives cuts of 0, 3, 6 and 9. So the list starts with an empty
// text, and the whole text is not among the cuts.
std::vector<std::string> Variants(const std::string& good, unsigned seed, int count) {
    std::vector<std::string> out;
    // Every cut, then random edits with JSON's own characters (more likely to get past the parser).
    for (size_t n = 0; n < good.size(); n += 3)
        out.push_back(good.substr(0, n));
    // Besides brackets, digits and escapes this holds the letters of true, false and null and the
    // $ that starts the special keys.
    const std::string alphabet = "{}[]\":,0123456789.-+eEtrufalsn $\\/x";
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        std::string s = good;
        int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can empty a short text, and rng() % 0 would be undefined, so the edits stop
        // there.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            size_t at = rng() % s.size();
            switch (rng() % 5) {
                case 0:
                    s[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    // Takes out 1 to 8 characters; erase stops at the end of the text by itself.
                    s.erase(at, 1 + rng() % 8);
                    break;
                case 2:
                    s.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
                case 3:
                    // Any byte value, so zero bytes and broken UTF-8 get in too.
                    s[at] = static_cast<char>(rng() % 256);
                    break;
                default: {
                    size_t from = rng() % s.size();
                    // Repeats a slice of up to 24 characters elsewhere, which can double keys or
                    // brackets. substr makes a copy first, so inserting into the same string is
                    // fine.
                    s.insert(at, s.substr(from, 1 + rng() % 24));
                }
            }
        }
        out.push_back(s);
    }
    return out;
}

class FuzzLoads : public AssetsTest {
protected:
    FuzzLoads() {
        WriteTemplate("Prefabs/Bullet", R"({"components": [{"$type": "Mover", "speed": 9}]})");
        Write("Resources/Texts/Note.txt", "note");
        // Loaded once up front, so that a later failure can be told by the object count.
        EXPECT_NE(Resources::Load<GameObject>("Prefabs/Bullet"), nullptr);
        EXPECT_NE(Resources::Load<TextAsset>("Texts/Note"), nullptr);
    }
};

TEST_F(FuzzLoads, MangledTemplatesLoadWhollyOrNotAtAll) {
    auto variants = Variants(kTemplate, 1234, 1500);
    int loaded = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
        // A path of its own for each variant, since a second load of the same path could hand back
        // the template already loaded.
        const std::string path = "Fuzz/T" + std::to_string(i);
        WriteTemplate(path, variants[i]);
        _w.ClearLogs();
        // Counted after the file is written and just before the load, so a difference afterwards
        // comes from the load.
        const size_t live = ObjectTable::LiveCount();
        GameObject* t = Resources::Load<GameObject>(path);
        if (t) {
            ++loaded;
            EXPECT_TRUE(_w.Errors().empty()) << variants[i];
            GameObject* copy = Instantiate(t);
            ASSERT_NE(copy, nullptr);
            // A template that loaded must also survive being copied. Both trees are destroyed at
            // once, so they do not add to the next variant's count.
            DestroyImmediate(copy);
            DestroyImmediate(t);
        } else {
            EXPECT_EQ(_w.Errors().size(), 1u) << variants[i];
            EXPECT_EQ(ObjectTable::LiveCount(), live) << variants[i];
        }
        if (i % 64 == 0) _w.Step(1);
    }
    // The untouched file is among the variants only as its full length; some edits keep it valid.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, static_cast<int>(variants.size()));
}

TEST_F(FuzzLoads, MangledScenesLoadWhollyOrLeaveAnEmptyScene) {
    Write("Scenes/BuildList.json", R"({"scenes": ["F"]})");
    ASSERT_TRUE(InstallSceneLoader(world()));
    auto variants = Variants(kScene, 99, 1500);
    // The good text goes in unchanged, so at least one load is expected to succeed.
    variants.push_back(kScene);
    int loaded = 0;
    for (const std::string& v : variants) {
        Write("Scenes/F.scene.json", v);
        _w.ClearLogs();
        // The result is not checked, because both outcomes are allowed; the error lines decide
        // which one it was. The same scene file is rewritten every round, so the loader has to
        // read it afresh.
        world().LoadSceneNow("F");
        if (_w.Errors().empty()) {
            ++loaded;
            EXPECT_GT(world().ObjectCount(), 0u) << v;
        } else {
            EXPECT_EQ(_w.Errors().size(), 2u) << v;  // the loader's line and the world's
            // Zero also means that the scene of the round before is gone: a failed load does not
            // fall back to it.
            EXPECT_EQ(world().ObjectCount(), 0u) << v;
        }
        // Runs a frame on whatever was loaded, so first-frame hooks meet the mangled values too.
        _w.Step(1);
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace engine::test
