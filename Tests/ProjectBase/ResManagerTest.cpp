#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/audio/AudioClip.h"
#include "ProjectBase/ResManager/ResManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

using engine::test::Booted;
using engine::test::TestWorld;

TEST(ResManager, TemplateLoadsGiveSeparateCopiesAtTheRoot) {
    TestWorld w(Booted{});
    GameObject* a = ResManager::Instance().Load<GameObject>("UI/EventSystem");
    GameObject* b = ResManager::Instance().Load<GameObject>("UI/EventSystem");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isTemplate());
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(ResManager, AssetLoadsGiveTheSharedAsset) {
    TestWorld w(Booted{});
    auto c1 = ResManager::Instance().Load<AudioClip>("Audio/Hit");
    auto c2 = ResManager::Instance().Load<AudioClip>("Audio/Hit");
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(ResManager::Instance().Load<AudioClip>("Audio/NoSuchClip"), nullptr);
    EXPECT_EQ(ResManager::Instance().Load<GameObject>("UI/NoSuchPanel"), nullptr);
    EXPECT_TRUE(w.Errors().empty());
}

class Asker : public Component {};

TEST(ResManager, AsyncLoadArrivesLaterAndEvenAfterTheAskerIsGone) {
    TestWorld w(Booted{});
    GameObject* asker = w->CreateGameObject("Asker");
    Transform* parent = w->CreateGameObject("Parent")->transform();
    GameObject* got = nullptr;
    bool missingCalled = false;
    std::shared_ptr<AudioClip> missing = std::make_shared<AudioClip>();
    ResManager::Instance().LoadAsync<GameObject>(
        "UI/EventSystem", [&](GameObject* g) { got = g; }, parent);
    ResManager::Instance().LoadAsync<AudioClip>("Audio/Nope", [&](std::shared_ptr<AudioClip> c) {
        missingCalled = true;
        missing = c;
    });
    DestroyImmediate(asker);
    EXPECT_EQ(got, nullptr);
    w.Step(3);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->transform()->parent(), parent);
    EXPECT_TRUE(missingCalled);
    EXPECT_EQ(missing, nullptr);
}

TEST(ResManager, LoadFromPackagedDataReadsTextAndReportsMissingFiles) {
    TestWorld w;
    auto dir = std::filesystem::temp_directory_path() / "tamsine-resmanager";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bom.txt", std::ios::binary) << "\xEF\xBB\xBFhello 你好";
    std::ofstream(dir / "utf16.txt", std::ios::binary) << std::string("\xFF\xFEh\0i\0", 6);
    EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / "bom.txt").string()), "hello 你好");
    EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / "utf16.txt").string()), "hi");
    EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / "none.txt").string()), "");
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_EQ(w.Errors()[0].rfind("Error reading the txt file: ", 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::test
