/*
 * Checks PPDataManager by saving small described structs and looking at the PlayerPrefs keys, the
 * log lines and the values loaded back. Each struct gives its name in kTypeName and its members in
 * Fields(), and a key joins the save key, that type name, the field's kind and the field's name,
 * as in P_C_Int32_a. Nested objects continue with the longer key as their own save key. Values are
 * flushed while saving goes on, so a second PreferenceStore opened on the same file shows what has
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/persist/PlayerPrefs.h"
#include "ProjectBase/DataManager/PPDataManager.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

using engine::test::TestWorld;
using testing_support::PersistentFolder;

struct C {
    int32_t a = 0;
    bool b = false;
    static constexpr std::string_view kTypeName = "C";
    // The order here is the order of saving, so a is written and logged before b. The quoted names
    // become part of the stored keys: after a rename, values saved earlier would no longer be
    // found.
    static constexpr auto Fields() { return std::tuple{Field("a", &C::a), Field("b", &C::b)}; }
};

struct Inner {
    float f = 0;
    std::string s;
    static constexpr std::string_view kTypeName = "Inner";
    static constexpr auto Fields() { return std::tuple{Field("f", &Inner::f), Field("s", &Inner::s)}; }
    // Lets the tests compare whole objects, and maps of them, after a round trip.
    bool operator==(const Inner&) const = default;
};

// One field of every kind the store keeps.
struct Everything {
    int32_t i = 0;
    float f = 0;
    std::string s;
    bool b = false;
    std::vector<std::string> names;
    std::array<int32_t, 3> fixed{};
    std::map<std::string, int32_t> scores;
    std::map<int32_t, Inner> byId;
    Inner inner;
    // Stored like a plain Inner: the key names the type pointed to, not the pointer.
    std::unique_ptr<Inner> held;
    static constexpr std::string_view kTypeName = "Everything";
    static constexpr auto Fields() {
        return std::tuple{Field("i", &Everything::i),           Field("f", &Everything::f),
                          Field("s", &Everything::s),           Field("b", &Everything::b),
                          Field("names", &Everything::names),   Field("fixed", &Everything::fixed),
                          Field("scores", &Everything::scores), Field("byId", &Everything::byId),
                          Field("inner", &Everything::inner),   Field("held", &Everything::held)};
    }
};

// The virtual destructor makes the type polymorphic. typeid on a reference then gives the real
// type, and a Derived may be deleted through a unique_ptr to Base.
struct Base {
    virtual ~Base() = default;
    int32_t x = 0;
    static constexpr std::string_view kTypeName = "Base";
    static constexpr auto Fields() { return std::tuple{Field("x", &Base::x)}; }
};
struct Derived : Base {
    int32_t y = 0;
    static constexpr std::string_view kTypeName = "Derived";
    static constexpr auto Fields() {
        // The base's fields come first, so saving a Derived writes x and then y, both under the
        // name Derived.
        return std::tuple_cat(Base::Fields(), std::tuple{Field("y", &Derived::y)});
    }
};
struct Holder {
    std::unique_ptr<Base> item;
    static constexpr std::string_view kTypeName = "Holder";
    static constexpr auto Fields() { return std::tuple{Field("item", &Holder::item)}; }
};

// The folder is declared before the world, so it is constructed first and destroyed last.
struct PrefsFixture : ::testing::Test {
    PersistentFolder folder;
    TestWorld w;
    PPDataManager& pp = PPDataManager::Instance();
    std::filesystem::path file = folder / "PlayerPrefs.json";
    using Lines = std::vector<std::string>;
};

TEST_F(PrefsFixture, ClassExampleKeysLogLinesAndRoundTrip) {
    pp.SaveData(C{5, true}, "P");
    EXPECT_EQ(w.Messages(),
              (Lines{"存储了int数据：P_C_Int32_a，值为5", "存储了bool数据：P_C_Boolean_b，值为1"}));
    // Flushed: a store opened afresh from the file sees both values.
    PreferenceStore onDisk(file);
    EXPECT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk.GetInt("P_C_Int32_a"), 5);
    EXPECT_EQ(onDisk.GetInt("P_C_Boolean_b"), 1);

    w.ClearLogs();
    C loaded = pp.LoadData<C>("P");
    EXPECT_EQ(loaded.a, 5);
    EXPECT_TRUE(loaded.b);
    // The two logs differ for a bool: saving reports the stored integer 1, loading reports True.
    EXPECT_EQ(w.Messages(),
              (Lines{"读取了int数据：P_C_Int32_a，值为5", "读取了bool数据：P_C_Boolean_b，值为True"}));
}

TEST_F(PrefsFixture, ListsSpreadOverNumberedKeys) {
    Everything e;
    e.names = {"x", "y", "z"};
    e.fixed = {7, 8, 9};
    pp.SaveData(e, "L");
    const std::string k = "L_Everything_List_names";
    // The bare key holds the length and element i sits under the suffix _i, so three names fill _0
    // to _2 and leave _3 unset.
    EXPECT_EQ(PlayerPrefs::GetInt(k), 3);
    EXPECT_EQ(PlayerPrefs::GetString(k + "_0"), "x");
    EXPECT_EQ(PlayerPrefs::GetString(k + "_1"), "y");
    EXPECT_EQ(PlayerPrefs::GetString(k + "_2"), "z");
    EXPECT_FALSE(PlayerPrefs::HasKey(k + "_3"));
    EXPECT_EQ(w.CountLog("存储了List数据：" + k + "，其长度为3"), 1);
    // A std::array uses the same numbering, but its keys say Array where a vector's say List.
    EXPECT_EQ(PlayerPrefs::GetInt("L_Everything_Array_fixed_2"), 9);

    w.ClearLogs();
    Everything back = pp.LoadData<Everything>("L");
    EXPECT_EQ(back.names, e.names);
    EXPECT_EQ(back.fixed, e.fixed);
    EXPECT_EQ(w.CountLog("读取了List长度的数据：" + k + "，值为3"), 1);
}

TEST_F(PrefsFixture, DictionariesStoreKeyAndValueSlotsInEnumerationOrder) {
    Everything e;
    // std::map enumerates in key order, so alpha takes slot 0 and beta slot 1 whatever order they
    // were inserted in.
    e.scores = {{"alpha", 1}, {"beta", 2}};
    e.byId = {{4, Inner{0.25f, "four"}}};
    pp.SaveData(e, "D");
    const std::string k = "D_Everything_Dictionary_scores";
    EXPECT_EQ(PlayerPrefs::GetInt(k), 2);
    EXPECT_EQ(PlayerPrefs::GetString(k + "_Key_0"), "alpha");
    EXPECT_EQ(PlayerPrefs::GetInt(k + "_Value_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetString(k + "_Key_1"), "beta");
    EXPECT_EQ(PlayerPrefs::GetInt(k + "_Value_1"), 2);
    const std::string id = "D_Everything_Dictionary_byId";
    EXPECT_EQ(PlayerPrefs::GetInt(id + "_Key_0"), 4);
    // An object as a value puts its own type name, kind and field name behind the slot: _Value_0,
    // then _Inner_Single_f.
    EXPECT_EQ(PlayerPrefs::GetFloat(id + "_Value_0_Inner_Single_f"), 0.25f);
    EXPECT_EQ(w.CountLog("存储了Dictionary数据：" + k + "，其长度为2"), 1);
    EXPECT_EQ(w.CountLog("存储了float数据：" + id + "_Value_0_Inner_Single_f，值为0.25"), 1);

    Everything back = pp.LoadData<Everything>("D");
    EXPECT_EQ(back.scores, e.scores);
    EXPECT_EQ(back.byId, e.byId);
}

struct FloatAndFlagKeys {
    std::map<float, int32_t> byLength;
    std::map<bool, std::string> byFlag;
    static constexpr std::string_view kTypeName = "FloatAndFlagKeys";
    static constexpr auto Fields() {
        return std::tuple{Field("byLength", &FloatAndFlagKeys::byLength),
                          Field("byFlag", &FloatAndFlagKeys::byFlag)};
    }
};

TEST_F(PrefsFixture, DictionariesKeyedByFloatsAndBooleansRoundTrip) {
    FloatAndFlagKeys e;
    // Both floats are exact in binary, so the loaded keys can be compared for equality. Sorted
    // order puts 2.25 and true into slot 1, the slot checked below.
    e.byLength = {{0.5f, 1}, {2.25f, 2}};
    e.byFlag = {{false, "off"}, {true, "on"}};
    pp.SaveData(e, "K");
    EXPECT_TRUE(w.Errors().empty());
    const std::string len = "K_FloatAndFlagKeys_Dictionary_byLength";
    EXPECT_EQ(PlayerPrefs::GetFloat(len + "_Key_1"), 2.25f);
    EXPECT_EQ(PlayerPrefs::GetInt(len + "_Value_1"), 2);
    const std::string flag = "K_FloatAndFlagKeys_Dictionary_byFlag";
    EXPECT_EQ(PlayerPrefs::GetInt(flag + "_Key_1"), 1);  // booleans are kept as 0 and 1
    EXPECT_EQ(PlayerPrefs::GetString(flag + "_Value_1"), "on");

    FloatAndFlagKeys back = pp.LoadData<FloatAndFlagKeys>("K");
    EXPECT_TRUE(w.Errors().empty());
    EXPECT_EQ(back.byLength, e.byLength);
    EXPECT_EQ(back.byFlag, e.byFlag);
}

TEST_F(PrefsFixture, EveryKindRoundTripsIncludingNestedObjects) {
    Everything e;
    e.i = -12;
    e.f = 1.5f;
    e.s = "名字";
    e.b = true;
    e.inner = {3.75f, "in"};
    e.held = std::make_unique<Inner>(Inner{-2, "held"});
    pp.SaveData(e, "R");
    // Read from the left: save key R, type Everything, a field of type Inner named inner, and then
    // that object's own String field s.
    EXPECT_EQ(PlayerPrefs::GetString("R_Everything_Inner_inner_Inner_String_s"), "in");
    EXPECT_EQ(PlayerPrefs::GetString("R_Everything_Inner_held_Inner_String_s"), "held");
    EXPECT_EQ(w.CountLog("存储了float数据：R_Everything_Single_f，值为1.5"), 1);
    EXPECT_EQ(w.CountLog("存储了string数据：R_Everything_String_s，值为名字"), 1);

    Everything back = pp.LoadData<Everything>("R");
    EXPECT_EQ(back.i, -12);
    EXPECT_EQ(back.f, 1.5f);
    EXPECT_EQ(back.s, "名字");
    EXPECT_TRUE(back.b);
    EXPECT_EQ(back.inner, e.inner);
    ASSERT_NE(back.held, nullptr);
    EXPECT_EQ(*back.held, *e.held);
}

TEST_F(PrefsFixture, NeverSavedKeyLoadsDefaultsEverywhere) {
    // With no keys stored, a length reads as 0 and the containers come back empty, while plain
    // fields get the zero value of their kind.
    Everything back = pp.LoadData<Everything>("Nobody");
    EXPECT_EQ(back.i, 0);
    EXPECT_EQ(back.f, 0.0f);
    EXPECT_EQ(back.s, "");
    EXPECT_FALSE(back.b);
    EXPECT_TRUE(back.names.empty());
    EXPECT_TRUE(back.scores.empty());
    EXPECT_TRUE(back.byId.empty());
    EXPECT_EQ(back.inner, Inner{});
    ASSERT_NE(back.held, nullptr);  // a nested object is made and filled the same way
    EXPECT_EQ(*back.held, Inner{});
    EXPECT_TRUE(w.HasLog("读取了bool数据：Nobody_Everything_Boolean_b，值为False"));
    EXPECT_TRUE(w.HasLog("读取了string数据：Nobody_Everything_Inner_held_Inner_String_s，值为"));
    EXPECT_TRUE(w.Errors().empty());
    EXPECT_EQ(PlayerPrefs::Store().size(), 0u);  // reading writes nothing
}

TEST_F(PrefsFixture, OnlyTheIntegerOneReadsAsTrue) {
    // A bool is kept as an integer and loads as true for exactly 1, so 2 and -1 give false
    // although they are not zero.
    for (int32_t stored : {1, 2, 0, -1}) {
        PlayerPrefs::SetInt("B_C_Boolean_b", stored);
        EXPECT_EQ(pp.LoadData<C>("B").b, stored == 1) << stored;
    }
}

TEST_F(PrefsFixture, DerivedObjectSavedUnderItsOwnNameLoadsAsDeclaredDefaults) {
    // Makes Derived known as a type that may stand behind a Base pointer, so that saving the
    // holder can write the fields of the real object.
    RegisterDerivedType<Base, Derived>();
    Holder h;
    auto d = std::make_unique<Derived>();
    d->x = 3;
    d->y = 4;
    h.item = std::move(d);
    pp.SaveData(h, "H");
    EXPECT_EQ(PlayerPrefs::GetInt("H_Holder_Base_item_Derived_Int32_x"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("H_Holder_Base_item_Derived_Int32_y"), 4);

    // Saving used the real type's name, but loading knows just the declared type and looks for
    // ..._item_Base_Int32_x. That key was never written, so a plain Base comes back with x at 0,
    // not 3.
    Holder back = pp.LoadData<Holder>("H");
    ASSERT_NE(back.item, nullptr);
    EXPECT_EQ(typeid(*back.item), typeid(Base));
    EXPECT_EQ(back.item->x, 0);
    EXPECT_TRUE(w.HasLog("读取了int数据：H_Holder_Base_item_Base_Int32_x，值为0"));

    // Seen through a base reference, a whole object is saved under its dynamic type's name too.
    Derived top;
    top.x = 9;
    const Base& asBase = top;
    pp.SaveData(asBase, "T");
    EXPECT_EQ(PlayerPrefs::GetInt("T_Derived_Int32_x"), 9);
    EXPECT_FALSE(PlayerPrefs::HasKey("T_Base_Int32_x"));
}

TEST_F(PrefsFixture, EachValueIsFlushedAsItIsWritten) {
    // The flush's rename step sees the store's file grow one value at a time.
    std::vector<size_t> keysAtEachWrite;
    // The function gets the freshly written file before it takes the store's place, so opening
    // that file counts the keys each flush carries. The real rename is still done, so saving goes
    // on as usual.
    PlayerPrefs::Store().SetRenameFunction(
        [&](const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
            keysAtEachWrite.push_back(PreferenceStore(from).size());
            return RenameFile(from, to, error);
        });
    Everything e;
    e.names = {"x", "y"};
    pp.SaveData(e, "F");
    // i, f, s, b, then the list's count with its first element, its second element, ...
    ASSERT_GE(keysAtEachWrite.size(), 6u);
    // Four plain fields give 1 to 4. The jump to 6 comes from the list's length, which is not
    // flushed by itself but goes out with the first element; the second element makes 7.
    EXPECT_EQ((std::vector<size_t>(keysAtEachWrite.begin(), keysAtEachWrite.begin() + 6)),
              (std::vector<size_t>{1, 2, 3, 4, 6, 7}));
}

// A value that contains itself, through shared pointers.
struct Node {
    int32_t v = 0;
    // A shared pointer allows two nodes to hold each other, which the cycle test below needs.
    std::shared_ptr<Node> next;
    static constexpr std::string_view kTypeName = "Node";
    static constexpr auto Fields() { return std::tuple{Field("v", &Node::v), Field("next", &Node::next)}; }
};

// Four fields of kinds that the store refuses, followed by one it accepts. With ok in last place,
// its stored value proves that saving carries on after the errors.
struct Odd {
    int64_t big = 1;
    double precise = 2;
    std::set<int32_t> set{1};
    std::map<int64_t, int32_t> wideKeys{{1, 1}};
    int32_t ok = 5;
    static constexpr std::string_view kTypeName = "Odd";
    static constexpr auto Fields() {
        return std::tuple{Field("big", &Odd::big), Field("precise", &Odd::precise), Field("set", &Odd::set),
                          Field("wideKeys", &Odd::wideKeys), Field("ok", &Odd::ok)};
    }
};

TEST_F(PrefsFixture, UnsupportedKindsAreRefusedWithAnErrorAndTheRestIsKept) {
    pp.SaveData(Odd{}, "O");
    // One error for each refused field: the 64-bit integer, the double, the set and the map with
    // 64-bit keys.
    EXPECT_EQ(w.Errors().size(), 4u);
    EXPECT_TRUE(w.HasLog("'O_Odd_Int64_big'"));
    EXPECT_TRUE(w.HasLog("'O_Odd_Double_precise'"));
    EXPECT_EQ(PlayerPrefs::Store().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("O_Odd_Int32_ok"), 5);

    w.ClearLogs();
    Odd back = pp.LoadData<Odd>("O");
    EXPECT_EQ(w.Errors().size(), 4u);
    // The initial value is 1 and not 0, so a field left alone can be told from one overwritten
    // with a default.
    EXPECT_EQ(back.big, 1);  // left as the constructor made it
    EXPECT_EQ(back.ok, 5);
}

TEST_F(PrefsFixture, CyclesAreRefusedAndSelfHoldingTypesLoadOnlyWhatWasStored) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->v = 1;
    b->v = 2;
    a->next = b;
    b->next = a;
    Node root;
    root.v = 0;
    // The chain runs root, a, b and back to a; root itself is outside the cycle.
    root.next = a;
    pp.SaveData(root, "N");
    // Saving follows the chain until it meets a for the second time, reports that once and stops
    // there. The values of root, a and b are already stored by then.
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("refers back to itself"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetInt("N_Node_Node_next_Node_Int32_v"), 1);
    // Each step down the chain adds another _Node_next_Node to the key, so b's value lies two such
    // parts deep.
    EXPECT_EQ(PlayerPrefs::GetInt("N_Node_Node_next_Node_Node_next_Node_Int32_v"), 2);

    Node back = pp.LoadData<Node>("N");
    ASSERT_NE(back.next, nullptr);
    EXPECT_EQ(back.next->v, 1);
    ASSERT_NE(back.next->next, nullptr);
    EXPECT_EQ(back.next->next->v, 2);
    EXPECT_EQ(back.next->next->next, nullptr);  // the cycle was not stored

    Node fresh = pp.LoadData<Node>("Never");
    // A nested object of another type is made even when nothing was stored, as held is in an
    // earlier test. A type that holds itself must stop here, or loading would create nodes without
    // end.
    EXPECT_EQ(fresh.next, nullptr);
    b->next.reset();  // break the cycle for the leak checker
}

TEST_F(PrefsFixture, InterruptedFlushLeavesThePreviousStoreReadable) {
    pp.SaveData(C{5, true}, "P");
    // Each flush dies after the new content was written beside the store, before it replaced it.
    PlayerPrefs::Store().SetRenameFunction(
        [](const std::filesystem::path&, const std::filesystem::path&, std::string& error) {
            error = "killed";
            return false;
        });
    w.ClearLogs();
    pp.SaveData(C{7, false}, "P");
    // The struct has two fields and each is flushed separately, hence two errors from one save.
    EXPECT_EQ(w.Errors().size(), 2u);  // both flushes failed, and said so

    w.ClearLogs();
    // Opened from the disk because the store in memory already holds the new 7 and false; the file
    // must still give the earlier 5 and 1.
    PreferenceStore reopened(file);
    EXPECT_TRUE(w.Errors().empty());
    EXPECT_EQ(reopened.GetInt("P_C_Int32_a"), 5);
    EXPECT_EQ(reopened.GetInt("P_C_Boolean_b"), 1);
    // The unfinished copy written beside the store must not be left in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "PlayerPrefs.json.tmp"));

    // The values are still in the store; the next flush that succeeds writes them.
    PlayerPrefs::Store().SetRenameFunction(RenameFile);
    pp.SaveData(C{7, false}, "P");
    EXPECT_EQ(PreferenceStore(file).GetInt("P_C_Int32_a"), 7);
}

}  // namespace
}  // namespace game
