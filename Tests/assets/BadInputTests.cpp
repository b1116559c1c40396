/*
 * Feeds broken templates, scenes, pictures and build lists to the loaders and checks that each
 * fails cleanly. Two tables hold the bad texts with the words the error must contain, and a loop
 * writes each text to its own file, loads it and inspects the log. The live object count is taken
 * before and after a load, so anything left of a half-built tree shows up. Logs are cleared before
 * each case, so the number of error lines belongs to that case alone.
 */
#include <gtest/gtest.h>

#include "Engine/assets/Resources.h"
#include "Engine/assets/SceneFiles.h"
#include "Engine/render/Sprite.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

// One row of either table. For templates, object is appended to the quoted root name, and null
// skips that check. For scenes it is searched for as it stands, and an empty string matches any
// line.
struct BadFile {
    // The content of the file; null in the scene table means that no file is written.
    const char* text;
    const char* object;   // what the line must name: the object path after the root's name, or null
    const char* problem;  // what the line must say
};

// Each case starts with a good object holding a Probe, so a half-built tree would show.
const BadFile kBadTemplates[] = {
    {R"({"components": [{"$type": "Probe"}], "children": [)", nullptr,
     "the file is not JSON: line 1, column"},
    {R"([1, 2])", nullptr, "expected an object, got an array"},
    {R"({"components": [{"$type": "Probe"}], "children": [{"name": "Panel", "components": [{"$type": "Nope"}]}]})",
     "/Panel'", "unknown component type 'Nope'"},
    {R"({"components": [{"$type": "Probe", "valeu": 1}]})", "'",
     "component 'Probe': field 'valeu': no such field in Probe"},
    {R"({"components": [{"$type": "Marker", "size": 1}]})", "'",
     "component 'Marker': field 'size': no such field"},
    {R"({"components": [{"$type": "Probe", "value": "five"}]})", "'",
     "field 'value': expected an integer, got a string"},
    {R"({"components": [{"$type": "Mover", "tint": {"r": "red"}}]})", "'",
     "field 'tint.r': expected a number, got a string"},
    {R"({"components": [{"$type": "Mover", "keys": [1, true]}]})", "'",
     "field 'keys[1]': expected a number, got a boolean"},
    {R"({"components": [{"$type": "Probe", "$enabled": "no"}]})", "'", "\"$enabled\" must be a boolean"},
    {R"({"components": [{"$type": "Probe", "note": {"$asset": "Texts/Missing"}}]})", "'",
     "field 'note': no TextAsset 'Texts/Missing'"},
    {R"({"components": [{"$type": "Probe", "note": "Texts/Note"}]})", "'", "expected an asset reference"},
    {R"({"children": [{"name": "Panel"}], "components": [{"$type": "Probe", "target": {"$ref": "Panel/Nope"}}]})",
     "'", "field 'target': no object 'Panel/Nope' in this file"},
    {R"({"children": [{"name": "Panel"}], "components": [{"$type": "Probe", "peer": {"$ref": "Panel"}}]})",
     "'", "field 'peer': object 'Panel' has no Probe"},
    {R"({"children": [{"name": "Panel"}], "components": [{"$type": "Probe", "target": {"$ref": "Panel", "$component": "Mover"}}]})",
     "'", "object 'Panel' has no Mover"},
    {R"({"components": [{"$type": "Probe", "target": {"$ref": ".", "$extra": 1}}]})", "'",
     "unknown key '$extra' in a reference"},
    {R"({"components": [{"$type": "Probe", "spawn": {"$asset": "Prefabs/Nope"}}]})", "'",
     "Template 'Prefabs/Nope' ("},
    {R"({"components": [{"$type": "Probe"}], "children": [{"$template": "Prefabs/Nope"}]})", "/Nope'",
     "the file is missing"},
    {R"({"components": [{"$type": "Probe"}], "children": [{"nmae": "Panel"}]})", "/GameObject'",
     "unknown key 'nmae'"},
    {R"({"components": [{"$type": "Probe"}], "rectTransform": {}})", "'", "unknown key 'rectTransform'"},
    {R"({"components": [{"$type": "Transform"}]})", "'", "'Transform' is a transform"},
    {R"({"components": [{"$type": "Mover", "shape": {"$type": "Circle"}}]})", "'",
     "unknown type 'Circle' for Shape"},
    {R"({"components": [{"$type": "Probe"}], "transform": {"localPosition": {"x": "1"}}})", "'",
     "'transform': field 'localPosition.x': expected a number"},
    {R"({"transform": {"localPosition": {}, "pivot": {}}})", "'",
     "'transform': field 'pivot': no such field in Transform"},
    {R"({"panelTransform": {"size": {"x": 1}, "sise": 2}})", "'",
     "field 'sise': no such field in PanelTransform"},
    {R"({"components": [{"$type": "Probe"}], "children": [{"name": 5}]})", "/children[0]'",
     "\"name\" must be a string"},
    {R"({"components": [{"$type": "Probe"}], "children": [{"$template": "Broken/Inner"}]})", "/Inner'",
     "unknown component type 'Ghost'"},
};

class BadInput : public AssetsTest {
protected:
    // The note exists, so a row that gives its path as a plain string fails for the form of the
    // reference and not for a missing asset. Broken/Inner is itself invalid and is pulled in by
    // the last template row.
    BadInput() {
        Write("Resources/Texts/Note.txt", "note");
        WriteTemplate("Broken/Inner", R"({"components": [{"$type": "Ghost"}]})");
    }
};

// Each row gets its own path, so no case can be answered from the result of an earlier one.
TEST_F(BadInput, ABrokenTemplateGivesOneLineNamingFileObjectAndProblemAndNoObjects) {
    for (size_t i = 0; i < std::size(kBadTemplates); ++i) {
        const BadFile& c = kBadTemplates[i];
        const std::string path = "Broken/Case" + std::to_string(i);
        WriteTemplate(path, c.text);
        _w.ClearLogs();
        // Many rows begin with a valid Probe, so objects may already exist when the error is
        // found. The count must return to this value.
        const size_t live = ObjectTable::LiveCount();
        EXPECT_EQ(Resources::Load<GameObject>(path), nullptr) << c.text;
        EXPECT_EQ(ObjectTable::LiveCount(), live) << c.text;
        // Exactly one line: an error inside a nested template must not be reported again by each
        // level around it. ASSERT also guards the access to element 0 below.
        ASSERT_EQ(_w.Errors().size(), 1u) << c.text;
        const std::string line = _w.Errors()[0];
        // For the row that uses Broken/Inner this still asks for the outer file, the one that was
        // requested.
        EXPECT_NE(line.find(FilePath("Resources/" + path + ".template.json")), std::string::npos) << line;
        if (c.object) {
            // Row 2 has "/Panel'" and so looks for "object 'Case2/Panel'". Row 3 has only the
            // closing quote and looks for "object 'Case3'", which means the root itself and not
            // one of its children.
            EXPECT_NE(line.find("object 'Case" + std::to_string(i) + c.object), std::string::npos) << line;
        }
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
    // Checked at once and again after a frame, so neither the load nor a later step may have run a
    // hook on a discarded object.
    EXPECT_TRUE(HookLog().empty());
    _w.Step(1);
    EXPECT_TRUE(HookLog().empty());
}

// Without a check for this, loading would nest without end. The reference must be found and
// reported in one line.
TEST_F(BadInput, ATemplateThatContainsItselfIsRefused) {
    WriteTemplate("Broken/Self", R"({"children": [{"$template": "Broken/Self"}]})");
    EXPECT_EQ(Resources::Load<GameObject>("Broken/Self"), nullptr);
    ASSERT_EQ(_w.Errors().size(), 1u);
    EXPECT_NE(_w.Errors()[0].find("refers to itself"), std::string::npos) << _w.Errors()[0];
}

TEST_F(BadInput, ABrokenAssetBesideAGoodOneFailsAlone) {
    // The settings file is valid, so the failure can only come from the picture's content.
    Write("Resources/Sprites/Bug.png", "not a picture at all");
    Write("Resources/Sprites/Bug.png.json", R"({"pixelsPerUnit": 100})");
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Bug"), nullptr);
    EXPECT_FALSE(_w.Errors().empty());
    // Looks at the last error because this test allows more than one line.
    EXPECT_NE(_w.Errors().back().find(FilePath("Resources/Sprites/Bug.png")), std::string::npos);
    // One failed asset must not keep the store from loading others.
    EXPECT_NE(Resources::Load<TextAsset>("Texts/Note"), nullptr);
    // Asking for a type nobody loads is nothing, not a crash.
    EXPECT_EQ(Resources::Load<Marker>("Texts/Note"), nullptr);
}

// Where a row has a broken second object, a good one stands before it, so the loader must also
// discard what it has already built. In the last row the bad entry is a number without a name, so
// the error gives its position, objects[1].
const BadFile kBadScenes[] = {
    {nullptr, "", "the file is missing"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe"}]}, )", "", "the file is not JSON"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe"}]}], "extra": 1})", "",
     "unknown key 'extra'"},
    {R"({"objects": {"name": "A"}})", "", "\"objects\" must be an array"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe"}]}, {"name": "B", "components": [{"$type": "Nope"}]}]})",
     "object 'B'", "unknown component type 'Nope'"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe"}]}, {"name": "B", "components": [{"$type": "Probe", "valu": 1}]}]})",
     "object 'B'", "field 'valu': no such field in Probe"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe", "value": [1]}]}]})", "object 'A'",
     "field 'value': expected an integer, got an array"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe", "note": {"$asset": "Texts/Gone"}}]}]})",
     "object 'A'", "no TextAsset 'Texts/Gone'"},
    {R"({"objects": [{"name": "A", "components": [{"$type": "Probe", "target": {"$ref": "B/C"}}]}, {"name": "B"}]})",
     "object 'A'", "no object 'B/C' in this file"},
    {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"$type": "Probe"}]}]}, 7]})",
     "object 'objects[1]'", "expected an object, got an integer"},
};

TEST_F(BadInput, ABrokenSceneGivesOneLineFromTheLoaderAndAnEmptyScene) {
    // Builds a list of the form {"scenes": ["Bad0", "Bad1"]} with one name for each row; the comma
    // goes before every name but the first.
    std::string list = R"({"scenes": [)";
    for (size_t i = 0; i < std::size(kBadScenes); ++i)
        list += (i ? ", \"Bad" : "\"Bad") + std::to_string(i) + "\"";
    Write("Scenes/BuildList.json", list + "]}");
    // The list must be on disk before this call, which fails without it. The scene files are
    // written later, so they are read when a scene is loaded.
    ASSERT_TRUE(InstallSceneLoader(world()));
    for (size_t i = 0; i < std::size(kBadScenes); ++i) {
        const BadFile& c = kBadScenes[i];
        const std::string name = "Bad" + std::to_string(i);
        const std::string file = FilePath("Scenes/" + name + ".scene.json");
        if (c.text) Write("Scenes/" + name + ".scene.json", c.text);
        _w.ClearLogs();
        const size_t live = ObjectTable::LiveCount();
        world().LoadSceneNow(name);
        // Two separate checks: no object is left alive anywhere, and the world itself lists none.
        EXPECT_EQ(ObjectTable::LiveCount(), live) << name;
        EXPECT_EQ(world().ObjectCount(), 0u) << name;
        // The loader's line, then the world's note that the load failed.
        ASSERT_EQ(_w.Errors().size(), 2u) << name;
        const std::string line = _w.Errors()[0];
        EXPECT_NE(line.find(file), std::string::npos) << line;
        EXPECT_NE(line.find(c.object), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        // The second line comes from the world, so the details have to be in the first.
        EXPECT_NE(_w.Errors()[1].find("failed to load"), std::string::npos);
    }
    EXPECT_TRUE(HookLog().empty());
}

TEST_F(BadInput, AMissingOrBrokenBuildListIsOneErrorLine) {
    // Nothing has been written yet, so this is the case of the missing file.
    EXPECT_FALSE(InstallSceneLoader(world()));
    ASSERT_EQ(_w.Errors().size(), 1u);
    EXPECT_NE(_w.Errors()[0].find("BuildList.json"), std::string::npos);
    _w.ClearLogs();
    // The list is valid JSON with one good name; the number alone must make it fail.
    Write("Scenes/BuildList.json", R"({"scenes": ["A", 3]})");
    EXPECT_FALSE(InstallSceneLoader(world()));
    ASSERT_EQ(_w.Errors().size(), 1u);
    EXPECT_NE(_w.Errors()[0].find("non-empty strings"), std::string::npos);
}

TEST_F(BadInput, SceneNamesThatLeadOutOfTheScenesFolderAreRefused) {
    // A scene file beside the Scenes folder that a climbing name would reach.
    Write("Outside.scene.json", R"({"objects": [{"name": "Intruder"}]})");
    // The names climb directly, climb through a subfolder, start at the root, use a backslash or
    // begin with a dot. The last one would stay inside the folder but is refused as well. The four
    // backslashes are two in the string, which JSON reads as one.
    for (const char* name : {"../Outside", "Levels/../../Outside", "/etc/passwd", "..\\\\Outside", "./A"}) {
        _w.ClearLogs();
        // A valid name stands first in the list, so one bad entry must be enough to refuse all of
        // it.
        Write("Scenes/BuildList.json", std::string(R"({"scenes": ["A", ")") + name + R"("]})");
        EXPECT_FALSE(InstallSceneLoader(world())) << name;
        ASSERT_EQ(_w.Errors().size(), 1u) << name;
        EXPECT_NE(_w.Errors()[0].find("leads out of the Scenes folder"), std::string::npos) << _w.Errors()[0];
        // Asked for by name, it is refused too, and nothing of it is built.
        _w.ClearLogs();
        // Skips the list and asks the world directly, so the name has to be checked at loading
        // time too.
        world().LoadSceneNow(name);
        // Outside.scene.json is a valid scene, so its object would appear if the path were
        // followed.
        EXPECT_EQ(GameObject::Find("Intruder"), nullptr) << name;
        ASSERT_FALSE(_w.Errors().empty()) << name;
        EXPECT_NE(_w.Errors()[0].find("leads out of the Scenes folder"), std::string::npos) << _w.Errors()[0];
    }
    // The counterpart: a slash that leads into a subfolder is allowed, so the check must not
    // simply refuse every name with a separator.
    Write("Scenes/Levels/One.scene.json", R"({"objects": [{"name": "Inside"}]})");
    Write("Scenes/BuildList.json", R"({"scenes": ["Levels/One"]})");
    EXPECT_TRUE(InstallSceneLoader(world()));
    EXPECT_TRUE(world().LoadSceneNow("Levels/One"));
    EXPECT_NE(GameObject::Find("Inside"), nullptr);
}

}  // namespace
}  // namespace engine::test
