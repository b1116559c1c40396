/*
 * Tests saving, loading and deleting named JSON files in a persistent folder, and the
 * Serialization wrappers that carry bare lists and dictionaries. Item and Progress are the sample
 * types. Tests write through SaveJson or plant a file by hand, then compare the loaded object, the
 * raw text, the folder's entries and the logged errors. A load that cannot deliver gives a default
 * object, so comparing with Progress{} is the usual check for failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/persist/SaveFailures.h"
#include "ProjectBase/DataManager/JsonManager.h"
#include "ProjectBase/DataManager/Serialization.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::test::TestWorld;
using testing_support::PersistentFolder;

// Fields() pairs each JSON key with a member, and the defaulted == compares every member. A member
// added here but not in Fields() would therefore fail the round trip as soon as a test gives it a
// value other than its default.
struct Item {
    std::string id;
    float weight = 0;
    static constexpr std::string_view kTypeName = "Item";
    static constexpr auto Fields() {
        return std::tuple{Field("id", &Item::id), Field("weight", &Item::weight)};
    }
    bool operator==(const Item&) const = default;
};

// Covers a number, a string, a flag, a list of nested objects and a map in one type. The keys are
// written in the order in which Fields() lists them.
struct Progress {
    int32_t level = 0;
    std::string name;
    bool done = false;
    std::vector<Item> items;
    std::map<std::string, int32_t> best;
    static constexpr std::string_view kTypeName = "Progress";
    static constexpr auto Fields() {
        return std::tuple{Field("level", &Progress::level), Field("name", &Progress::name),
                          Field("done", &Progress::done), Field("items", &Progress::items),
                          Field("best", &Progress::best)};
    }
    bool operator==(const Progress&) const = default;
};

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps line ends as they are, so exact text comparisons hold on every platform. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(folder))
        out.push_back(fs::relative(e.path(), folder).string());
    // Directory iteration has no fixed order; sorting makes the result comparable with a literal
    // list. Folders are listed as entries too.
    std::sort(out.begin(), out.end());
    return out;
}

struct JsonFixture : ::testing::Test {
    // Declared before the world, so the folder is ready when the world is built and is released
    // only after the world has gone.
    PersistentFolder folder;
    TestWorld w;
    JsonManager& json = JsonManager::Instance();
    using Strings = std::vector<std::string>;

    Progress Sample() {
        Progress p;
        p.level = 7;
        p.name = "第七关";
        p.done = true;
        p.items = {{"key", 0.5f}, {"map", 2}};
        p.best = {{"easy", 120}, {"hard", 80}};
        return p;
    }
};

TEST_F(JsonFixture, SaveThenLoadGivesTheSameFieldsFromAPrettyFile) {
    Progress p = Sample();
    json.SaveJson(p, "progress");
    std::string text = ReadFile(folder / "progress.json");
    // rfind with position 0 can match only at the very start, which makes this a prefix test: it
    // fixes the four-space indent and the order of the first keys.
    EXPECT_EQ(text.rfind("{\n    \"level\": 7,\n    \"name\": \"第七关\",\n", 0), 0u) << text;
    EXPECT_EQ(json.LoadJson<Progress>("progress"), p);
    EXPECT_EQ(Entries(folder.path()), (Strings{"progress.json"}));  // no temporary file left
    EXPECT_TRUE(w.logs().empty());

    // A shorter object replaces the whole file.
    json.SaveJson(Progress{}, "progress");
    EXPECT_EQ(json.LoadJson<Progress>("progress"), Progress{});
}

TEST_F(JsonFixture, MissingFilesGiveDefaultsAndChangeNothing) {
    EXPECT_EQ(json.LoadJson<Progress>("absent"), Progress{});
    json.DeletJson("absent");
    EXPECT_TRUE(Entries(folder.path()).empty());
    // An absent file is an ordinary state, so neither loading nor deleting it logs anything.
    EXPECT_TRUE(w.logs().empty());

    json.SaveJson(Sample(), "gone");
    json.DeletJson("gone");
    EXPECT_FALSE(fs::exists(folder / "gone.json"));
    EXPECT_EQ(json.LoadJson<Progress>("gone"), Progress{});
}

TEST_F(JsonFixture, NamesWithFoldersMakeThemAndNamesThatClimbOutAreRefused) {
    json.SaveJson(Sample(), "saves/slot1/progress");
    EXPECT_TRUE(fs::is_regular_file(folder / "saves/slot1/progress.json"));
    EXPECT_EQ(json.LoadJson<Progress>("saves/slot1/progress"), Sample());
    EXPECT_TRUE(w.logs().empty());

    // A file beside the persistent folder that a climbing name would reach.
    std::string bait = folder.path().filename().string() + "-bait";
    // With a folder named "abc" this is "abc-bait.json" beside it, exactly where "../abc-bait"
    // leads once the extension is added.
    fs::path outside = folder.path().parent_path() / (bait + ".json");
    WriteFile(outside, "{\"level\": 3}");
    // A direct climb, a climb hidden behind a step down (one down, two up), a bare "..", and the
    // same climb with backslashes, which must count as separators too.
    for (const std::string& name :
         Strings{"../" + bait, "saves/../../" + bait, "..", "saves\\..\\..\\" + bait}) {
        SCOPED_TRACE(name);
        w.ClearLogs();
        json.SaveJson(Sample(), name);
        EXPECT_EQ(json.LoadJson<Progress>(name), Progress{});
        json.DeletJson(name);
        // Save, load and delete each refuse the name with one error of their own.
        ASSERT_EQ(w.Errors().size(), 3u);
        EXPECT_NE(w.Errors()[0].find("leads out of the persistent data folder"), std::string::npos);
    }
    // Unchanged text after all four names shows that no save wrote to the file and no delete
    // removed it.
    EXPECT_EQ(ReadFile(outside), "{\"level\": 3}");
    // The bait lies outside the persistent folder, so the test removes it itself.
    fs::remove(outside);
    // Dots that are not a whole segment are ordinary names.
    json.SaveJson(Sample(), "a..b/..c");
    EXPECT_TRUE(fs::is_regular_file(folder / "a..b/..c.json"));
}

TEST_F(JsonFixture, UnreadableOrInvalidFilesGiveOneErrorAndADefault) {
    struct Case {
        const char* what;
        std::string content;  // empty: a folder stands where the file should be
    };
    // In the second case "name" is valid and comes before the bad "level", yet the load must still
    // equal Progress{}: a half-filled object is never handed out.
    for (const Case& c :
         {Case{"not JSON", "{\"level\": 4,"}, Case{"wrong type", "{\"name\": \"x\", \"level\": \"high\"}"},
          Case{"not an object", "[1, 2]"}, Case{"a folder", ""}}) {
        SCOPED_TRACE(c.what);
        fs::path file = folder / "bad.json";
        // The last case leaves a folder and the others a file; remove_all clears either, and does
        // nothing when there is none.
        fs::remove_all(file);
        if (c.content.empty())
            fs::create_directory(file);
        else
            WriteFile(file, c.content);
        w.ClearLogs();
        EXPECT_EQ(json.LoadJson<Progress>("bad"), Progress{});
        ASSERT_EQ(w.Errors().size(), 1u);
        EXPECT_NE(w.Errors()[0].find("bad.json"), std::string::npos);
    }
}

TEST_F(JsonFixture, ASaveThatFailsIsLoggedAndKeptForTheRunnerToReport) {
    // A folder where the file should be: the rename over it fails, whatever the user's rights.
    fs::create_directories(folder / "progress.json/inside");
    // The failure does not reach the caller as an exception: it is logged once and also kept in
    // the world's list of failed saves, with the full path in the entry.
    json.SaveJson(Sample(), "progress");
    ASSERT_EQ(w.Errors().size(), 1u);
    const std::vector<std::string>& kept = engine::FailedSaves(w.world());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find((folder / "progress.json").string()), std::string::npos) << kept[0];
    // The folder in the way keeps its contents; a failed save must not clear the target first.
    EXPECT_TRUE(fs::is_directory(folder / "progress.json/inside"));
    EXPECT_EQ(Entries(folder.path()), (Strings{"progress.json", "progress.json/inside"}));  // no temporary
}

using Table = Serialization<std::string, int32_t>;

TEST_F(JsonFixture, DictionaryWrapperPairsUpToTheShorterList) {
    WriteFile(folder / "table.json", "{\"keys\": [\"a\", \"b\", \"c\"], \"values\": [1, 2]}");
    Table t = json.LoadJson<Table>("table");
    // Three keys against two values give two pairs, and "c" is dropped. In the reverse case below,
    // one key takes 1, and the values 2 and 3 are dropped.
    EXPECT_EQ(t.ToDictionary(), (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));

    WriteFile(folder / "table.json", "{\"keys\": [\"a\"], \"values\": [1, 2, 3]}");
    EXPECT_EQ(json.LoadJson<Table>("table").ToDictionary(), (std::map<std::string, int32_t>{{"a", 1}}));
}

TEST_F(JsonFixture, DictionaryWrapperWritesParallelListsAndReadsThemBack) {
    // Built from a temporary map that is gone after this statement, so the wrapper has to keep a
    // collection of its own. Given a named map it refers to the caller's instead.
    Table full(std::map<std::string, int32_t>{{"x", 10}, {"y", 20}});
    json.SaveJson(full, "full");
    // A key and its value share an index in the two lists, and the keys come in the map's sorted
    // order.
    EXPECT_EQ(ReadFile(folder / "full.json"),
              "{\n    \"keys\": [\n        \"x\",\n        \"y\"\n    ],\n    \"values\": [\n        10,\n   "
              "     20\n    ]\n}");
    EXPECT_EQ(json.LoadJson<Table>("full").ToDictionary(), full.ToDictionary());

    Table empty;
    json.SaveJson(empty, "empty");
    // Empty lists are still written, as [] on one line, so both keys are present in the file.
    EXPECT_EQ(ReadFile(folder / "empty.json"), "{\n    \"keys\": [],\n    \"values\": []\n}");
    EXPECT_TRUE(json.LoadJson<Table>("empty").ToDictionary().empty());
}

TEST_F(JsonFixture, ListWrapperCarriesABareListAsTarget) {
    Serialization<Item> list(std::vector<Item>{{"a", 1}, {"b", 2.5f}});
    json.SaveJson(list, "list");
    EXPECT_NE(ReadFile(folder / "list.json").find("\"target\": ["), std::string::npos);
    Serialization<Item> back = json.LoadJson<Serialization<Item>>("list");
    EXPECT_EQ(back.ToList(), list.ToList());
    // ToList hands out the wrapped list itself.
    back.ToList().push_back({"c", 3});
    // Three elements show that the push went into the wrapper's own list and not into a copy.
    EXPECT_EQ(back.ToList().size(), 3u);
}

TEST_F(JsonFixture, WrappersReferToTheCallersCollectionsSoLaterChangesAreSaved) {
    std::vector<Item> items{{"a", 1}};
    // A named vector is referred to, not copied, so it must outlive the wrapper.
    Serialization<Item> list(items);
    items.push_back({"b", 2});
    EXPECT_EQ(&list.ToList(), &items);
    json.SaveJson(list, "items");
    items.push_back({"c", 3});
    json.SaveJson(std::as_const(list), "items-const");  // saved from a copy, which refers too
    // The first file was saved after "b" and before "c", so it holds two items. A save takes the
    // collection as it stands at that moment.
    EXPECT_EQ(json.LoadJson<Serialization<Item>>("items").ToList(), (std::vector<Item>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(json.LoadJson<Serialization<Item>>("items-const").ToList(), items);
    EXPECT_EQ(items.size(), 3u) << "saving leaves the caller's list as it was";

    std::map<std::string, int32_t> best{{"x", 10}};
    Table table(best);
    best["y"] = 20;
    best.erase("x");
    // The key and value lists come from the map at the time of saving, not of wrapping: "y", added
    // later, is in the file, and the erased "x" is not.
    json.SaveJson(table, "best");
    EXPECT_EQ(json.LoadJson<Table>("best").ToDictionary(), (std::map<std::string, int32_t>{{"y", 20}}));
    EXPECT_EQ(&table.ToDictionary(), &best);
}

TEST_F(JsonFixture, ReadingIntoAReferringWrapperFillsTheCallersCollections) {
    std::vector<Item> items{{"old", 0}};
    Serialization<Item> list(items);
    // Reading replaces the contents and does not append, so "old" is gone. The wrapper still
    // refers to items, which is how the caller's vector gets the new element.
    ASSERT_TRUE(engine::FromJsonOverwrite(R"({"target": [{"id": "n", "weight": 4}]})", list));
    EXPECT_EQ(items, (std::vector<Item>{{"n", 4}}));

    std::map<std::string, int32_t> best{{"old", 1}};
    Table table(best);
    // The dictionary form has to rebuild the caller's map from the two lists; the earlier entry
    // does not survive.
    ASSERT_TRUE(engine::FromJsonOverwrite(R"({"keys": ["k"], "values": [7]})", table));
    EXPECT_EQ(best, (std::map<std::string, int32_t>{{"k", 7}}));
}

}  // namespace
}  // namespace game
