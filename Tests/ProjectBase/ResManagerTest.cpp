/*
 * Checks the resource loader in three uses: direct loads, deferred loads that answer through a
 * callback, and reading a text file by its path. The asset tests boot a world and name assets by
 * relative paths, while the text tests take a plain world and write their own input under the
 * system temp folder, removing it at the end. Failure has two forms here: a missing asset gives
 * null with no error logged, and an unreadable text file gives an empty string with one error
 * logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/audio/AudioClip.h"
#include "ProjectBase/ResManager/ResManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

using engine::test::Booted;
using engine::test::TestWorld;

// Callers may change what they get without touching the next load: the same path gives two
// different objects, and the first is a live object, not the template, with no parent until
// someone sets one.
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

// Unlike templates, a clip is shared, so a change made through one pointer shows in the other.
// Missing paths of both kinds must come back null without an error in the log.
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
    // Starts non-null on purpose: the final null check then proves that the callback ran and
    // passed null, not that the variable was left alone.
    std::shared_ptr<AudioClip> missing = std::make_shared<AudioClip>();
    ResManager::Instance().LoadAsync<GameObject>(
        "UI/EventSystem", [&](GameObject* g) { got = g; }, parent);
    ResManager::Instance().LoadAsync<AudioClip>("Audio/Nope", [&](std::shared_ptr<AudioClip> c) {
        missingCalled = true;
        missing = c;
    });
    // Goes before any frame has run, so both requests are still pending. They must finish anyway,
    // because a load does not belong to the object that was around when it was asked for.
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
    // The explicit length 6 is needed because the text holds zero bytes: two mark bytes, then h,
    // 0, i, 0. Built from the bare literal, the string would stop at the first zero, after three
    // bytes.
    std::ofstream(dir / "utf16.txt", std::ios::binary) << std::string("\xFF\xFEh\0i\0", 6);
    EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / "bom.txt").string()), "hello 你好");
    EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / "utf16.txt").string()), "hi");
    EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / "none.txt").string()), "");
    ASSERT_EQ(w.Errors().size(), 1u);
    // A result of 0 from rfind with start position 0 means the message begins with this text; what
    // follows it is left open.
    EXPECT_EQ(w.Errors()[0].rfind("Error reading the txt file: ", 0), 0u);
    std::filesystem::remove_all(dir);
}

TEST(ResManager, LoadFromPackagedDataDecodesByItsByteOrderMark) {
    TestWorld w;
    auto dir = std::filesystem::temp_directory_path() / "tamsine-resmanager-marks";
    std::filesystem::create_directories(dir);
    using std::string_literals::operator""s;
    // One file to write and the UTF-8 text expected back. The bytes are std::string literals with
    // the s suffix, which keeps their embedded zeros.
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // "h", U+4F60 and U+1F600 in each form.
    const std::string text = "h\u4F60\U0001F600";
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so the longer
    // mark has to be tried first. U+1F600 needs a surrogate pair in UTF-16: D83D DE00, stored as
    // 3D D8 00 DE in little-endian order. In utf32bad the units are 0x110000, then h, then two
    // leftover bytes, which gives the replacement character and h.
    const Case cases[] = {
        {"utf8", "\xEF\xBB\xBFh\xE4\xBD\xA0\xF0\x9F\x98\x80"s, text},
        {"utf16le", "\xFF\xFEh\0\x60\x4F\x3D\xD8\x00\xDE"s, text},
        {"utf16be", "\xFE\xFF\0h\x4F\x60\xD8\x3D\xDE\x00"s, text},
        {"utf32le", "\xFF\xFE\0\0h\0\0\0\x60\x4F\0\0\x00\xF6\x01\0"s, text},
        {"utf32be", "\0\0\xFE\xFF\0\0\0h\0\0\x4F\x60\0\x01\xF6\x00"s, text},
        // A unit past U+10FFFF is replaced; a cut last unit is dropped.
        {"utf32bad", "\xFF\xFE\0\0\0\0\x11\0h\0\0\0\x60\x4F"s, "\uFFFDh"},
        {"plain", "no mark"s, "no mark"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        EXPECT_EQ(ResManager::Instance().LoadFromPackagedData((dir / c.name).string()), c.text) << c.name;
    }
    EXPECT_TRUE(w.Errors().empty());
    std::filesystem::remove_all(dir);
}

// Opening a file is not proof that it can be read: a folder path may open as a stream and then
// fail at the first read. That failure must be reported like a missing file, with the path in the
// message.
TEST(ResManager, LoadFromPackagedDataReportsAFileThatOpensButCannotBeRead) {
    TestWorld w;
    auto dir = std::filesystem::temp_directory_path() / "tamsine-resmanager-folder";
    std::filesystem::create_directories(dir / "inner");
    std::ofstream(dir / "inner" / "a.txt") << "text";
    std::vector<std::string> paths = {dir.string()};
    // Reading the start of one's own address space fails although the file opens.
    if (std::ifstream("/proc/self/mem")) paths.push_back("/proc/self/mem");
    for (const std::string& path : paths) {
        // Cleared per path, so the count of one error below belongs to this path alone.
        w.ClearLogs();
        EXPECT_EQ(ResManager::Instance().LoadFromPackagedData(path), "") << path;
        ASSERT_EQ(w.Errors().size(), 1u) << path;
        EXPECT_EQ(w.Errors()[0].rfind("Error reading the txt file: ", 0), 0u) << w.Errors()[0];
        EXPECT_NE(w.Errors()[0].find(path), std::string::npos) << w.Errors()[0];
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::test
