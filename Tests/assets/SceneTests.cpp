/*
 * Drives scene loading from files on disk: the build list, the two ways to load (at once or at the
 * end of the frame), the order of hooks and what becomes of the old objects. The fixture writes a
 * two-scene build list, and a test first installs the loader and then loads by name or index.
 * Probe components write their hooks to the shared HookLog, which the tests clear between phases
 * so that a check sees just the lines of its own phase.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/assets/Resources.h"
#include "Engine/assets/SceneFiles.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

class Scenes : public AssetsTest {
protected:
    // The place in the build list is the build index: Start is 0 and Game is 1. References in a
    // scene begin with the name of a root object, as in "Level/Goal", for a scene has no single
    // root to start from.
    Scenes() {
        Write("Scenes/BuildList.json", R"({"scenes": ["Start", "Game"]})");
        Write("Scenes/Start.scene.json", R"({"objects": [
            {"name": "Title", "components": [{"$type": "Probe", "value": 1}]},
            {"name": "Keeper", "components": [{"$type": "Probe", "value": 2}]},
            {"name": "Menu", "children": [
                {"name": "Button", "components": [{"$type": "Probe", "peer": {"$ref": "Title"}}]}]}
        ]})");
        Write("Scenes/Game.scene.json", R"({"objects": [
            {"name": "Player", "tag": "Player", "transform": {"localPosition": {"x": 3, "y": 0, "z": 0}},
             "components": [{"$type": "Probe", "value": 7, "target": {"$ref": "Level/Goal"},
                             "spawn": {"$asset": "Prefabs/Bullet"}}]},
            {"name": "Level", "children": [{"name": "Goal"}, {"$template": "Prefabs/Bullet", "name": "Shot"}]},
            {"name": "Sleeper", "active": false, "components": [{"$type": "Probe"}]}
        ]})");
        WriteTemplate("Prefabs/Bullet", R"({"components": [{"$type": "Mover", "speed": 9}]})");
    }
    // Looks for a whole line such as "Title.OnDestroy" anywhere in the log, whatever the order.
    bool Logged(const std::string& line) const {
        return std::find(HookLog().begin(), HookLog().end(), line) != HookLog().end();
    }
};

TEST_F(Scenes, TheBuildListAndAFirstSceneWithItsHooks) {
    ASSERT_TRUE(InstallSceneLoader(world()));
    EXPECT_EQ(world().buildList(), (std::vector<std::string>{"Start", "Game"}));
    ASSERT_TRUE(world().LoadSceneNow("Start"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    GameObject* button = GameObject::Find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<Probe>()->peer.Get(), GameObject::Find("Title")->GetComponent<Probe>());
    // The peer was already set when Awake ran, so references are resolved before the hooks start.
    EXPECT_TRUE(button->GetComponent<Probe>()->peerAtAwake);
    // Creation hooks ran during the load; first-frame hooks wait for the first frame.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Title.Awake", "Title.OnEnable", "Keeper.Awake",
                                                   "Keeper.OnEnable", "Button.Awake", "Button.OnEnable"}));
    HookLog().clear();
    _w.Step(1);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Title.Start", "Keeper.Start", "Button.Start"}));
    EXPECT_EQ(button->GetComponent<Probe>()->updates, 1);
    EXPECT_TRUE(_w.Errors().empty());
}

TEST_F(Scenes, ASceneLoadReplacesTheSceneKeepsSurvivorsAndDestroysTheRest) {
    ASSERT_TRUE(InstallSceneLoader(world()));
    ASSERT_TRUE(world().LoadSceneNow("Start"));
    _w.Step(1);
    GameObject* keeper = GameObject::Find("Keeper");
    // Must come before the switch, since this mark is what spares Keeper when the old scene is
    // destroyed.
    DontDestroyOnLoad(keeper);
    // Drops the lines of the first load, so that the hooks found below belong to the switch.
    HookLog().clear();

    ASSERT_TRUE(SceneManager::LoadScene("Game"));
    EXPECT_NE(GameObject::Find("Title"), nullptr);  // at the end of the frame, not now
    _w.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("Title"), nullptr);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_TRUE(Logged("Title.OnDisable"));
    EXPECT_TRUE(Logged("Title.OnDestroy"));
    EXPECT_TRUE(Logged("Button.OnDestroy"));
    EXPECT_FALSE(Logged("Keeper.OnDestroy"));

    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->transform()->localPosition(), Vector3(3, 0, 0));
    auto* p = player->GetComponent<Probe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->target.Get(), GameObject::Find("Goal"));
    // A field that names a template as an asset points at the shared template itself and not at a
    // copy.
    EXPECT_EQ(p->spawn.Get(), Resources::Load<GameObject>("Prefabs/Bullet"));
    GameObject* shot = GameObject::Find("Shot");
    ASSERT_NE(shot, nullptr);
    // A $template entry in a scene becomes a live object, with the template's components and the
    // name given in the scene.
    EXPECT_FALSE(shot->isTemplate());
    EXPECT_EQ(shot->GetComponent<Mover>()->speed, 9);
    EXPECT_EQ(shot->transform()->parent(), GameObject::Find("Level")->transform());
    EXPECT_EQ(GameObject::Find("Sleeper"), nullptr);  // inactive: not found, no hooks
    EXPECT_FALSE(Logged("Sleeper.Awake"));

    // By build index, back to the first scene.
    HookLog().clear();
    // Start is read again and brings a Keeper of its own, while the survivor of the first load is
    // still there.
    ASSERT_TRUE(SceneManager::LoadScene(0));
    _w.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_TRUE(Logged("Player.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    EXPECT_NE(GameObject::Find("Title"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);  // the survivor, not the new scene's Keeper
    // The count shows that nothing of Game is left and that the new Keeper was made beside the old
    // one.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(),
              5u);  // Keeper twice, Title, Menu, Button
    EXPECT_TRUE(_w.Errors().empty());
}

}  // namespace
}  // namespace engine::test
