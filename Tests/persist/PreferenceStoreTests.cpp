/*
 * Checks a typed key-value store kept as one JSON file, and the static PlayerPrefs calls that keep
 * their values in the persistent data folder. Most tests change a store in memory, save it, and
 * construct a second store on the same path to see what reached the disk. Corrupt files are
 * written raw before a store opens them, and failed saves come from a folder at the file's path or
 * from a rename function that returns false. The fixture's test world collects the logged errors,
 * which the tests count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "Engine/persist/Application.h"
#include "Engine/persist/PlayerPrefs.h"
#include "Engine/persist/PreferenceStore.h"
#include "Engine/persist/SaveFailures.h"
#include "Tests/testkit/TempFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace engine {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return _folder / "prefs.json"; }
    // The stream is a temporary, so it is flushed and closed when the statement ends, and a store
    // constructed next sees all the bytes. Binary mode keeps sequences such as \r\n as given.
    void WriteRaw(const std::string& bytes) { std::ofstream(File(), std::ios::binary) << bytes; }
    std::string ReadRaw() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempFolder _folder;
    test::TestWorld _w;  // captures the error lines
};

TEST_F(PreferenceStoreTest, EachKindSurvivesASaveAndAReopen) {
    {
        PreferenceStore s(File());
        s.SetInt("int.max", std::numeric_limits<int32_t>::max());
        s.SetInt("int.min", std::numeric_limits<int32_t>::min());
        s.SetFloat("float.tenth", 0.1f);
        // The smallest positive float, about 1.4e-45. It comes back as zero if the text form or
        // the parser drops denormal values.
        s.SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
        // JSON has no number for infinity, so this value survives only if the store writes it in
        // some other form and recognises that form on loading.
        s.SetFloat("float.inf", -std::numeric_limits<float>::infinity());
        s.SetString("string.cjk", "节奏: \"quoted\"\n\ttab");
        s.SetString("string.empty", "");
        ASSERT_TRUE(s.Save());
    }
    PreferenceStore s(File());
    EXPECT_EQ(s.size(), 7u);
    EXPECT_EQ(s.GetInt("int.max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.GetInt("int.min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetFloat("float.tenth"), 0.1f);
    EXPECT_EQ(s.GetFloat("float.tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.GetFloat("float.inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.GetString("string.cjk"), "节奏: \"quoted\"\n\ttab");
    EXPECT_TRUE(s.HasKey("string.empty"));
    // A stored empty string counts as a value, so the default must not replace it.
    EXPECT_EQ(s.GetString("string.empty", "default"), "");
    EXPECT_TRUE(_w.Errors().empty());
}

TEST_F(PreferenceStoreTest, AGetterOfAnotherKindOrAMissingKeyGivesTheDefault) {
    PreferenceStore s(File());
    s.SetInt("i", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "text");
    // Getters do not convert between kinds: the int 5 is not read as 5.0f, and the caller gets its
    // own default of -1.
    EXPECT_EQ(s.GetFloat("i", -1), -1);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("f"), "");
    EXPECT_EQ(s.GetInt("s"), 0);
    EXPECT_EQ(s.GetFloat("s"), 0);
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_FALSE(s.HasKey("missing"));

    // Setting another kind replaces the value and its kind.
    s.SetString("i", "now a string");
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i"), "now a string");
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFileOnlyThroughSave) {
    {
        PreferenceStore s(File());
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetInt("c", 3);
        ASSERT_TRUE(s.Save());
        s.DeleteKey("b");
        EXPECT_FALSE(s.HasKey("b"));
        s.SetInt("d", 4);
        // Not saved: the file still has the first state.
    }
    {
        // The first store went out of scope with b deleted and d set. Had its destructor saved, b
        // would be missing here and d present.
        PreferenceStore s(File());
        EXPECT_TRUE(s.HasKey("b"));
        EXPECT_FALSE(s.HasKey("d"));
        s.DeleteKey("b");
        ASSERT_TRUE(s.Save());
    }
    {
        PreferenceStore s(File());
        EXPECT_FALSE(s.HasKey("b"));
        EXPECT_EQ(s.GetInt("c"), 3);
        s.DeleteAll();
        EXPECT_EQ(s.size(), 0u);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_EQ(PreferenceStore(File()).size(), 0u);
}

TEST_F(PreferenceStoreTest, ACorruptFileGivesOneErrorLineAndAnEmptyStore) {
    // Each entry breaks loading in its own way: bad syntax, a wrong top-level type, a wrong value
    // type, or 3000000000, which is above the int32 maximum of 2147483647. The cut-short entry
    // holds a readable "a": 1, yet the store must stay empty rather than keep part of the file.
    // The last entry passes its length of 11 because it contains zero bytes, where a plain C
    // string would end.
    const std::string cases[] = {
        "not json at all",
        R"({"ints": {"a": 1}, "floats": {"b": 0.5)",  // cut short
        R"([1, 2, 3])",
        R"({"ints": {"a": "one"}})",
        R"({"ints": {"a": 3000000000}})",
        R"({"floats": {"b": true}})",
        R"({"strings": {"c": 4}})",
        R"({"strings": ["c"]})",
        std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11),
    };
    for (const std::string& bytes : cases) {
        // The log lasts for the whole test, so it is cleared on each pass to make the count of one
        // belong to this entry alone.
        _w.ClearLogs();
        WriteRaw(bytes);
        PreferenceStore s(File());
        EXPECT_EQ(s.size(), 0u) << bytes;
        ASSERT_EQ(_w.Errors().size(), 1u) << bytes;
        EXPECT_NE(_w.Errors()[0].find(File().string()), std::string::npos) << _w.Errors()[0];
        // The store still works and a save replaces the bad file.
        s.SetInt("fresh", 1);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(PreferenceStore(File()).GetInt("fresh"), 1);
    }
}

TEST_F(PreferenceStoreTest, AFolderInPlaceOfTheFileIsUnreadableNotACrash) {
    // Creates a folder named prefs.json, which can neither be read as a file nor be replaced by
    // renaming a file onto it.
    std::filesystem::create_directories(File());
    PreferenceStore s(File());
    EXPECT_EQ(s.size(), 0u);
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Save());
    // Counted after both the load and the failed save, so the two together may log only one line.
    EXPECT_EQ(_w.Errors().size(), 1u);
}

TEST_F(PreferenceStoreTest, ASaveKilledBeforeTheRenameLeavesThePreviousStoreReadable) {
    PreferenceStore s(File());
    s.SetInt("score", 10);
    s.SetString("name", "first");
    ASSERT_TRUE(s.Save());
    // Raw bytes are compared later, which would also reveal a rewrite that happens to parse to the
    // same values.
    const std::string before = ReadRaw();

    s.SetInt("score", 20);
    s.SetString("name", "second");
    int renames = 0;
    s.SetRenameFunction([&](const std::filesystem::path&, const std::filesystem::path&, std::string& error) {
        ++renames;
        error = "simulated crash";
        return false;
    });
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(renames, 1);
    ASSERT_EQ(_w.Errors().size(), 1u);
    EXPECT_NE(_w.Errors()[0].find("simulated crash"), std::string::npos);
    // Kept for the runner to report at the end; a second failure of the same kind is said once.
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(FailedSaves(_w.world()), std::vector<std::string>{"simulated crash"});
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));
    // Opened while s still holds 20 and "second" in memory, so the 10 and "first" read here can
    // only come from the file.
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("score"), 10);
    EXPECT_EQ(reopened.GetString("name"), "first");

    // The changes are still pending and go out with the next save that works.
    s.SetRenameFunction(RenameFile);
    // Nothing was set since the failures, so a store that had dropped its pending changes would
    // leave 10 in the file.
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(PreferenceStore(File()).GetInt("score"), 20);
}

TEST_F(PreferenceStoreTest, PlayerPrefsKeepsItsFileInThePersistentDataFolder) {
    test::TempFolder other;
    Application::SetPersistentDataPath(_folder.path());
    EXPECT_EQ(Application::persistentDataPath(), _folder.path().string());
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("player", "小明");
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(_folder / "PlayerPrefs.json"));

    // Another folder is another store; coming back reads the file again.
    Application::SetPersistentDataPath(other.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    // The values expected below were saved before the first switch. Without that Save there would
    // be nothing in the folder to read back.
    Application::SetPersistentDataPath(_folder.path());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("player"), "小明");
    PlayerPrefs::DeleteKey("level");
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
}

}  // namespace
}  // namespace engine
