/*
 * These tests run the JSON serialiser on small records made for the purpose. Each record describes
 * itself through a static Fields() list of names and member pointers; ToJson walks that list to
 * write, and FromJson and FromJsonOverwrite walk it to read. Polymorphic pointers also depend on a
 * registry of derived types, which the fixture fills before its tests run, so a new Shape or
 * Effect subclass has to be registered there before it can round-trip. Most fixture tests share
 * the Everything record, either filled by MakeEverything or left at its defaults, while the
 * pointer-cycle test has its own Node type and needs no registration.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/persist/Json.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- records of the tests

struct Beat {
    // The member defaults matter as much as the values: a key missing from the text leaves the
    // member as it was, so a beat read from {"time": 1} keeps is_beat false.
    float time = 0;
    bool is_beat = false;
    bool operator==(const Beat&) const = default;
    static constexpr std::string_view kTypeName = "Beat";
    // The order of this tuple is the order of the keys in the written text, and the strings, not
    // the member names, are what the file uses. A member left out here is neither written nor
    // read.
    static constexpr auto Fields() {
        return std::tuple{Field("time", &Beat::time), Field("is_beat", &Beat::is_beat)};
    }
};

struct Analysis {
    float tempo = 0;
    std::vector<Beat> beats;
    float audio_duration = 0;
    static constexpr std::string_view kTypeName = "Analysis";
    static constexpr auto Fields() {
        return std::tuple{Field("tempo", &Analysis::tempo), Field("beats", &Analysis::beats),
                          Field("audio_duration", &Analysis::audio_duration)};
    }
};

// The values have gaps on purpose for the checks: Wild is the third enumerator but is written as
// 7, so a writer that stored the position (2) would be caught.
enum class Mood { Calm = 0, Tense = 3, Wild = 7 };

struct Shape {
    // The virtual destructor makes the type polymorphic, so typeid and dynamic_cast see the real
    // type behind a Shape pointer, and it lets a unique_ptr<Shape> delete a Box correctly.
    virtual ~Shape() = default;
    std::string label;
    static constexpr std::string_view kTypeName = "Shape";
    static constexpr auto Fields() { return std::tuple{Field("label", &Shape::label)}; }
};
struct Circle : Shape {
    float radius = 1;
    static constexpr std::string_view kTypeName = "Circle";
    // Static functions are not merged with the base's, so a derived record has to join the base
    // list itself. With the base first, label comes before radius in the text and in the type
    // description.
    static constexpr auto Fields() {
        return std::tuple_cat(Shape::Fields(), std::tuple{Field("radius", &Circle::radius)});
    }
};
struct Box : Shape {
    Vector2 size{1, 1};
    std::vector<int> tags;
    static constexpr std::string_view kTypeName = "Box";
    static constexpr auto Fields() {
        return std::tuple_cat(Shape::Fields(),
                              std::tuple{Field("size", &Box::size), Field("tags", &Box::tags)});
    }
};
// Derived but never registered: written as null with a note.
struct Stray : Shape {
    static constexpr std::string_view kTypeName = "Stray";
};

// A base that can only be held as one of its derived types.
struct Effect {
    virtual ~Effect() = default;
    // Being pure virtual, this prevents the reader from creating a plain Effect, so text for such
    // a pointer must carry "$type". Without it the read fails, as the error table below checks.
    virtual int Strength() const = 0;
    static constexpr std::string_view kTypeName = "Effect";
    static constexpr auto Fields() { return std::tuple{}; }
};
struct Glow : Effect {
    // The default of 2 differs from the 9 that MakeEverything sets, so Strength() returning 9
    // after a read proves the level came from the text.
    int level = 2;
    int Strength() const override { return level; }
    static constexpr std::string_view kTypeName = "Glow";
    static constexpr auto Fields() { return std::tuple{Field("level", &Glow::level)}; }
};

struct Inner {
    int count = 0;
    std::string text;
    bool operator==(const Inner&) const = default;
    static constexpr std::string_view kTypeName = "Inner";
    static constexpr auto Fields() {
        return std::tuple{Field("count", &Inner::count), Field("text", &Inner::text)};
    }
};

// One member for each kind of value the tests cover. Adding a member means adding it to Fields()
// and, at the same position, to the expected table of the type-description test, which compares
// the two by index; MakeEverything and the round-trip checks need it too if its value is to be
// tested.
struct Everything {
    bool flag = false;
    int8_t small = 0;
    uint16_t medium = 0;
    int32_t number = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string name;
    Mood mood = Mood::Calm;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Color color;
    Inner inner;
    std::vector<int> list;
    std::vector<Inner> records;
    std::array<float, 3> triple{};
    std::set<int> ids;
    std::map<std::string, int> byName;
    std::unordered_map<int, std::string> byNumber;
    std::map<std::string, Inner> recordsByName;
    std::vector<std::vector<int>> grid;
    std::shared_ptr<Shape> shape;
    std::unique_ptr<Shape> owned;
    std::vector<std::shared_ptr<Shape>> shapes;
    // MakeEverything leaves this null, so it covers the writing of a null pointer and the clearing
    // of a pointer that was set before the read.
    std::shared_ptr<Shape> none;
    std::unique_ptr<Effect> effect;

    static constexpr std::string_view kTypeName = "Everything";
    static constexpr auto Fields() {
        return std::tuple{Field("flag", &Everything::flag),
                          Field("small", &Everything::small),
                          Field("medium", &Everything::medium),
                          Field("number", &Everything::number),
                          Field("big", &Everything::big),
                          Field("ratio", &Everything::ratio),
                          Field("precise", &Everything::precise),
                          Field("name", &Everything::name),
                          Field("mood", &Everything::mood),
                          Field("v2", &Everything::v2),
                          Field("v3", &Everything::v3),
                          Field("q", &Everything::q),
                          Field("color", &Everything::color),
                          Field("inner", &Everything::inner),
                          Field("list", &Everything::list),
                          Field("records", &Everything::records),
                          Field("triple", &Everything::triple),
                          Field("ids", &Everything::ids),
                          Field("byName", &Everything::byName),
                          Field("byNumber", &Everything::byNumber),
                          Field("recordsByName", &Everything::recordsByName),
                          Field("grid", &Everything::grid),
                          Field("shape", &Everything::shape),
                          Field("owned", &Everything::owned),
                          Field("shapes", &Everything::shapes),
                          Field("none", &Everything::none),
                          Field("effect", &Everything::effect)};
    }
};

// Keeps a dictionary as two parallel lists in files, the way a wrapper for a serialiser that
// cannot hold dictionaries does; counts its hook calls.
struct DictionaryWrapper {
    // The two lists are the form that goes into the file. The map and the counters are not in
    // Fields(), so they never reach the text.
    std::vector<std::string> keys;
    std::vector<int> values;
    std::map<std::string, int> target;
    int beforeCalls = 0;
    int afterCalls = 0;
    void OnBeforeSerialize() {
        ++beforeCalls;
        // The lists still hold the entries of an earlier write or read, so without clearing them a
        // second write would repeat every pair.
        keys.clear();
        values.clear();
        // The map iterates in key order and both lists grow together, so index i of one always
        // belongs to index i of the other: {"b": 2, "a": 1} becomes keys a, b and values 1, 2.
        for (auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    void OnAfterDeserialize() {
        ++afterCalls;
        target.clear();
        // The lists come from a file and may differ in length. Stopping at the shorter one keeps
        // both indexes in range: three keys and two values give two entries. With a repeated key,
        // emplace keeps the first value.
        size_t n = std::min(keys.size(), values.size());
        for (size_t i = 0; i < n; ++i)
            target.emplace(keys[i], values[i]);
    }
    static constexpr std::string_view kTypeName = "DictionaryWrapper";
    static constexpr auto Fields() {
        return std::tuple{Field("keys", &DictionaryWrapper::keys),
                          Field("values", &DictionaryWrapper::values)};
    }
};

// Puts records with hooks inside a list, to show that hooks run for nested elements and not just
// for the outermost record.
struct Holder {
    std::vector<DictionaryWrapper> wrappers;
    static constexpr std::string_view kTypeName = "Holder";
    static constexpr auto Fields() { return std::tuple{Field("wrappers", &Holder::wrappers)}; }
};

class JsonSerializer : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite. Stray is left out
    // deliberately, since a test below relies on it being unregistered.
    static void SetUpTestSuite() {
        RegisterDerivedType<Shape, Circle>();
        RegisterDerivedType<Shape, Box>();
        RegisterDerivedType<Effect, Glow>();
    }
};

// Builds a value in which nearly every member differs from its default, so a member that the
// reader skipped shows up in the comparison.
Everything MakeEverything() {
    Everything e;
    e.flag = true;
    // The integers lie where a wrong width or sign would show: -100 needs a signed byte, 65000 is
    // above the signed 16-bit maximum of 32767, and -2000000000 is close to the 32-bit minimum.
    e.small = -100;
    e.medium = 65000;
    e.number = -2000000000;
    e.big = 9000000000000000000LL;
    e.ratio = 0.1f;
    e.precise = 1.0 / 3.0;
    // Non-ASCII characters, quotes and a line break in one string, so the writer's escaping and
    // the reader's unescaping are both exercised.
    e.name = "节奏 \"quoted\"\n";
    e.mood = Mood::Wild;
    e.v2 = {1.5f, -2};
    e.v3 = {1, 2, 3};
    e.q = {0, 0, 0.70710677f, 0.70710677f};
    e.color = {0.25f, 0.5f, 0.75f, 0.125f};
    e.inner = {4, "four"};
    e.list = {3, 1, 2};
    e.records = {{1, "a"}, {2, "b"}};
    e.triple = {1.25f, 2.5f, -3};
    e.ids = {9, 4, 7};
    e.byName = {{"x", 1}, {"y", -2}};
    e.byNumber = {{-1, "minus one"}};  // one entry: an unordered map has no fixed order
    e.recordsByName = {{"p", {5, "five"}}};
    // The empty row in the middle checks that an empty inner list keeps its place instead of
    // vanishing.
    e.grid = {{1, 2}, {}, {3}};
    auto circle = std::make_shared<Circle>();
    circle->label = "round";
    circle->radius = 2.5f;
    e.shape = circle;
    auto box = std::make_unique<Box>();
    box->label = "square";
    box->size = {3, 4};
    box->tags = {7, 8};
    e.owned = std::move(box);
    // A base object next to a derived one in the same list: each element has to record its own
    // dynamic type.
    e.shapes = {std::make_shared<Shape>(), std::make_shared<Circle>()};
    e.shapes[0]->label = "plain";
    auto glow = std::make_unique<Glow>();
    glow->level = 9;
    e.effect = std::move(glow);
    return e;
}

TEST_F(JsonSerializer, EveryValueKindRoundTrips) {
    Everything original = MakeEverything();
    std::string error;
    std::string text = ToJson(original, true, &error);
    EXPECT_EQ(error, "");

    Everything back;
    // The read goes over an existing object, so this pointer would stay set if the reader treated
    // null like a missing key.
    back.none = std::make_shared<Shape>();  // null in the file clears it
    JsonResult r = FromJsonOverwrite(text, back);
    ASSERT_TRUE(r) << r.error << "\n" << text;

    EXPECT_EQ(back.flag, true);
    EXPECT_EQ(back.small, -100);
    EXPECT_EQ(back.medium, 65000);
    EXPECT_EQ(back.number, -2000000000);
    EXPECT_EQ(back.big, 9000000000000000000LL);
    // Exact equality is intended for the floating-point members: the written digits must be enough
    // to restore the very same value.
    EXPECT_EQ(back.ratio, 0.1f);
    EXPECT_EQ(back.precise, 1.0 / 3.0);
    EXPECT_EQ(back.name, original.name);
    EXPECT_EQ(back.mood, Mood::Wild);
    EXPECT_EQ(back.v2, original.v2);
    EXPECT_EQ(back.v3, original.v3);
    EXPECT_EQ(back.q, original.q);
    EXPECT_EQ(back.color, original.color);
    EXPECT_EQ(back.inner, original.inner);
    EXPECT_EQ(back.list, original.list);
    EXPECT_EQ(back.records, original.records);
    EXPECT_EQ(back.triple, original.triple);
    EXPECT_EQ(back.ids, original.ids);
    EXPECT_EQ(back.byName, original.byName);
    EXPECT_EQ(back.byNumber, original.byNumber);
    EXPECT_EQ(back.recordsByName, original.recordsByName);
    EXPECT_EQ(back.grid, original.grid);

    auto* circle = dynamic_cast<Circle*>(back.shape.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->label, "round");
    EXPECT_EQ(circle->radius, 2.5f);
    auto* box = dynamic_cast<Box*>(back.owned.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label, "square");
    EXPECT_EQ(box->size, Vector2(3, 4));
    EXPECT_EQ(box->tags, (std::vector<int>{7, 8}));
    ASSERT_EQ(back.shapes.size(), 2u);
    // typeid is used because a dynamic_cast to Shape would also succeed for a Circle; only an
    // exact type match shows that the plain element stayed plain.
    EXPECT_EQ(typeid(*back.shapes[0]), typeid(Shape));
    EXPECT_EQ(back.shapes[0]->label, "plain");
    EXPECT_NE(dynamic_cast<Circle*>(back.shapes[1].get()), nullptr);
    EXPECT_EQ(back.none, nullptr);
    ASSERT_NE(back.effect, nullptr);
    EXPECT_EQ(back.effect->Strength(), 9);

    // Writing what was read gives the same text again.
    EXPECT_EQ(ToJson(back), text);
}

TEST_F(JsonSerializer, WritesPrettyTextInDeclarationOrderWithDynamicTypes) {
    Beat b{1.5f, true};
    EXPECT_EQ(ToJson(b), "{\n    \"time\": 1.5,\n    \"is_beat\": true\n}");
    EXPECT_EQ(ToJson(b, false), "{\"time\":1.5,\"is_beat\":true}");

    Everything e = MakeEverything();
    Json j;
    std::string error;
    ASSERT_TRUE(ParseJson(ToJson(e), j, error)) << error;
    std::vector<std::string> keys;
    // Comparing by position works only because Json iterates its keys in text order; a container
    // that sorted them would give "big" first instead of "flag".
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    ASSERT_EQ(keys.size(), TypeOf<Everything>().fields.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], TypeOf<Everything>().fields[i].name);
    EXPECT_EQ(j["shape"]["$type"], "Circle");
    EXPECT_EQ(j["owned"]["$type"], "Box");
    // Even an object of the pointer's own declared type carries "$type", so the base type is named
    // as well.
    EXPECT_EQ(j["shapes"][0]["$type"], "Shape");
    EXPECT_EQ(j["mood"], 7);
    EXPECT_EQ(j["v3"], Json::parse(R"({"x":1.0,"y":2.0,"z":3.0})"));
    // JSON object keys are strings, so the integer key -1 becomes "-1".
    EXPECT_EQ(j["byNumber"]["-1"], "minus one");
    EXPECT_TRUE(j["none"].is_null());
}

TEST_F(JsonSerializer, ReadsAnalysisIgnoringUnknownKeysAndKeepingDefaultsForMissingOnes) {
    const char* text = R"({
        "tempo": 128.5,
        "beats": [{"time": 0.5, "is_beat": true, "strength": 0.9}, {"time": 1}],
        "source": "analyser 2",
        "extra": {"nested": [1, 2, 3]}
    })";
    Analysis a;
    // Set before the read and absent from the text, so finding 12 afterwards shows that
    // FromJsonOverwrite leaves missing members alone rather than resetting them.
    a.audio_duration = 12;
    JsonResult r = FromJsonOverwrite(text, a);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(a.tempo, 128.5f);
    ASSERT_EQ(a.beats.size(), 2u);
    EXPECT_EQ(a.beats[0], (Beat{0.5f, true}));
    // The text gives this time as the integer 1, which a float member accepts; the reverse, 2.5
    // for an integer member, is an error.
    EXPECT_EQ(a.beats[1], (Beat{1.0f, false}));
    EXPECT_EQ(a.audio_duration, 12);

    // FromJson starts from a newly made record, so here the missing members hold their defaults
    // and not values from earlier.
    auto fresh = FromJson<Analysis>(R"({"tempo": 90})");
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->tempo, 90);
    EXPECT_TRUE(fresh->beats.empty());
}

TEST_F(JsonSerializer, HooksRunAroundEveryRecordIncludingNestedOnes) {
    DictionaryWrapper w;
    w.target = {{"a", 1}, {"b", 2}};
    std::string text = ToJson(w, false);
    EXPECT_EQ(text, R"({"keys":["a","b"],"values":[1,2]})");
    // The hook ran on w itself because w is not const, which is why its counter moved from 0 to 1.
    EXPECT_EQ(w.beforeCalls, 1);

    DictionaryWrapper empty;
    EXPECT_EQ(ToJson(empty, false), R"({"keys":[],"values":[]})");

    // Three keys, two values: the extra key is dropped.
    auto back = FromJson<DictionaryWrapper>(R"({"keys": ["x", "y", "z"], "values": [10, 20]})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->afterCalls, 1);
    EXPECT_EQ(back->target, (std::map<std::string, int>{{"x", 10}, {"y", 20}}));

    auto emptyBack = FromJson<DictionaryWrapper>(R"({"keys": [], "values": []})");
    ASSERT_TRUE(emptyBack.has_value());
    EXPECT_TRUE(emptyBack->target.empty());

    Holder h;
    h.wrappers.resize(2);
    // Only the first wrapper gets entries; the second stays empty to show that its hook runs all
    // the same.
    h.wrappers[0].target = {{"k", 5}};
    std::string holderText = ToJson(h, false);
    EXPECT_EQ(h.wrappers[0].beforeCalls, 1);
    EXPECT_EQ(h.wrappers[1].beforeCalls, 1);
    auto holderBack = FromJson<Holder>(holderText);
    ASSERT_TRUE(holderBack.has_value());
    ASSERT_EQ(holderBack->wrappers.size(), 2u);
    EXPECT_EQ(holderBack->wrappers[0].afterCalls, 1);
    EXPECT_EQ(holderBack->wrappers[0].target, (std::map<std::string, int>{{"k", 5}}));

    // A const value is written from a copy: its hooks run there, the original stays as it was.
    const DictionaryWrapper constant = w;
    EXPECT_EQ(ToJson(constant, false), text);
    // The copy taken from w already had a count of 1. The hook raises the count of the
    // serialiser's temporary copy to 2, and this object keeps its 1.
    EXPECT_EQ(constant.beforeCalls, 1);
}

TEST_F(JsonSerializer, FloatsAreWrittenShortAndNonFiniteValuesSurvive) {
    // A class local to a function cannot have static data members, so this record has no kTypeName
    // and also shows that reading and writing work without one.
    struct Floats {
        float f = 0;
        double d = 0;
        float nan = 0;
        float inf = 0;
        double minusInf = 0;
        static constexpr auto Fields() {
            return std::tuple{Field("f", &Floats::f), Field("d", &Floats::d), Field("nan", &Floats::nan),
                              Field("inf", &Floats::inf), Field("minusInf", &Floats::minusInf)};
        }
    };
    Floats v{0.1f, 0.1, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
             -std::numeric_limits<double>::infinity()};
    std::string text = ToJson(v, false);
    // The float 0.1f is written as 0.1 and not as the longer digits of its value widened to
    // double. JSON has no literals for NaN and the infinities, so they are written as strings.
    EXPECT_EQ(text, R"({"f":0.1,"d":0.1,"nan":"NaN","inf":"Infinity","minusInf":"-Infinity"})");
    auto back = FromJson<Floats>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->f, 0.1f);
    EXPECT_EQ(back->d, 0.1);
    EXPECT_TRUE(std::isnan(back->nan));
    EXPECT_EQ(back->inf, std::numeric_limits<float>::infinity());
    EXPECT_EQ(back->minusInf, -std::numeric_limits<double>::infinity());
}

TEST_F(JsonSerializer, DictionariesKeyedByFloatsAndBooleansRoundTrip) {
    struct Keyed {
        std::map<float, int> byFloat;
        std::map<bool, std::string> byFlag;
        static constexpr auto Fields() {
            return std::tuple{Field("byFloat", &Keyed::byFloat), Field("byFlag", &Keyed::byFlag)};
        }
    };
    // The entries are given out of order. std::map sorts them, -2.5 before 0.1 and false before
    // true, which makes the expected text fixed.
    Keyed v{{{0.1f, 1}, {-2.5f, 2}}, {{true, "yes"}, {false, "no"}}};
    std::string text = ToJson(v, false);
    EXPECT_EQ(text, R"({"byFloat":{"-2.5":2,"0.1":1},"byFlag":{"false":"no","true":"yes"}})");
    auto back = FromJson<Keyed>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->byFloat, v.byFloat);
    EXPECT_EQ(back->byFlag, v.byFlag);

    // Keys that cannot be turned into the key type must fail the read: "one" is no number, and
    // only the words true and false stand for a boolean.
    for (const char* bad : {R"({"byFloat":{"one":1}})", R"({"byFlag":{"yes":"y"}})"}) {
        Keyed k;
        EXPECT_FALSE(FromJsonOverwrite(bad, k).ok) << bad;
    }
}

TEST_F(JsonSerializer, WrongValuesAreErrorsThatNameTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each error starts with the path to the wrong value, built from the outside in: a dot for a
    // member, brackets for a list index or a dictionary key. In {"records": [{"count": 1},
    // {"text": 5}]} the second element is at fault, which gives records[1].text. The last entries
    // fail as a whole: one has the wrong outermost type and has no path, the others are not valid
    // JSON and give a line and column instead.
    const Case cases[] = {
        {R"({"flag": 1})", "field 'flag': expected a boolean, got an integer"},
        {R"({"number": "12"})", "field 'number': expected an integer, got a string"},
        {R"({"number": 2.5})", "field 'number': expected an integer, got a number"},
        {R"({"number": 3000000000})", "field 'number': value 3000000000 is out of range for Int32"},
        {R"({"small": 200})", "field 'small': value 200 is out of range for SByte"},
        {R"({"medium": -1})", "field 'medium': value -1 is out of range for UInt16"},
        {R"({"ratio": true})", "field 'ratio': expected a number, got a boolean"},
        {R"({"ratio": 1e300})", "field 'ratio': value 1e+300 is out of range for Single"},
        {R"({"name": null})", "field 'name': expected a string, got null"},
        {R"({"inner": {"count": "x"}})", "field 'inner.count': expected an integer, got a string"},
        {R"({"inner": []})", "field 'inner': expected an object, got an array"},
        {R"({"records": [{"count": 1}, {"text": 5}]})",
         "field 'records[1].text': expected a string, got an integer"},
        {R"({"triple": [1, 2, 3, 4]})", "field 'triple': expected at most 3 elements, got 4"},
        {R"({"ids": [1, "two"]})", "field 'ids[1]': expected an integer, got a string"},
        {R"({"byName": {"x": "one"}})", "field 'byName[x]': expected an integer, got a string"},
        {R"({"byNumber": {"seven": "x"}})", "field 'byNumber[seven]': key 'seven' is not an integer"},
        {R"({"grid": [[1], [2, null]]})", "field 'grid[1][1]': expected an integer, got null"},
        {R"({"shape": {"$type": "Hexagon"}})", "field 'shape': unknown type 'Hexagon' for Shape"},
        {R"({"shape": {"$type": "Circle", "radius": "big"}})",
         "field 'shape.radius': expected a number, got a string"},
        {R"({"shape": 3})", "field 'shape': expected an object or null, got an integer"},
        {R"({"effect": {"level": 1}})", "field 'effect': \"$type\" is needed: Effect cannot be made itself"},
        {R"([1, 2])", "expected an object, got an array"},
        {R"({"flag": tru})", "line 1, column"},
        {R"({"flag": true)", "line 1, column"},
        {"", "line 1, column 1"},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that members filled by one failed read cannot affect the
        // next.
        Everything e;
        JsonResult r = FromJsonOverwrite(c.json, e);
        EXPECT_FALSE(r) << c.json;
        // A substring search, because the entries for malformed JSON list only the beginning of
        // the position and not the parser's full message.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.json << "\n got: " << r.error;
    }
}

TEST_F(JsonSerializer, CutAndMangledTextIsAnErrorNeverACrash) {
    Everything source = MakeEverything();
    const std::string good = ToJson(source, false);
    const std::string alphabet = "{}[]\":,0123456789.etn\\";
    // The fixed seed makes a failure repeatable. The standard defines the numbers this engine
    // yields, so plain remainders are used below and give the same picks everywhere.
    std::mt19937 rng(7);
    int ok = 0;
    // Lengths from 0 to good.size() try every prefix, the full text included; the 400 rounds after
    // that each take the full text with one character replaced.
    for (size_t n = 0; n <= good.size() + 400; ++n) {
        std::string text = good.substr(0, std::min(n, good.size()));
        // The replacement may be harmless, for instance a digit for a digit or the same character
        // again, so a mangled text is allowed to load. What must hold is that success and an empty
        // error go together.
        if (n > good.size()) text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
        Everything e;
        JsonResult r = FromJsonOverwrite(text, e);
        EXPECT_EQ(r.ok, r.error.empty()) << text;
        ok += r.ok ? 1 : 0;
    }
    EXPECT_GE(ok, 1);  // the whole text
}

TEST_F(JsonSerializer, AnUnregisteredDynamicTypeIsWrittenAsNullAndNamed) {
    Everything e;
    // Stray inherits Fields() from Shape, so its members could be described; it is the missing
    // registration alone that makes the writer give up on it.
    e.shape = std::make_shared<Stray>();
    std::string error;
    std::string text = ToJson(e, false, &error);
    // The writer reports the problem through the error string and still returns the rest of the
    // document, so a caller that passes no error pointer gets the null without notice.
    EXPECT_NE(error.find("unregistered type"), std::string::npos) << error;
    EXPECT_NE(text.find(R"("shape":null)"), std::string::npos);
}

TEST_F(JsonSerializer, TypeDescriptionsGiveShortNamesAndFieldsInDeclarationOrder) {
    const TypeInfo& t = TypeOf<Everything>();
    EXPECT_EQ(t.kind, TypeKind::Record);
    EXPECT_EQ(t.name, "Everything");
    struct Expect {
        const char* field;
        const char* type;
        TypeKind kind;
    };
    // In declaration order. Number and container names follow .NET (Int32 for int32_t, Single for
    // float, List for std::vector), and a pointer has the name of the type it points to, so shape,
    // owned and none all read "Shape" whether shared or unique.
    const Expect expected[] = {
        {"flag", "Boolean", TypeKind::Bool},
        {"small", "SByte", TypeKind::Int},
        {"medium", "UInt16", TypeKind::Int},
        {"number", "Int32", TypeKind::Int},
        {"big", "Int64", TypeKind::Int},
        {"ratio", "Single", TypeKind::Float},
        {"precise", "Double", TypeKind::Float},
        {"name", "String", TypeKind::String},
        {"mood", "Enum", TypeKind::Enum},
        {"v2", "Vector2", TypeKind::Record},
        {"v3", "Vector3", TypeKind::Record},
        {"q", "Quaternion", TypeKind::Record},
        {"color", "Color", TypeKind::Record},
        {"inner", "Inner", TypeKind::Record},
        {"list", "List", TypeKind::List},
        {"records", "List", TypeKind::List},
        {"triple", "Array", TypeKind::Array},
        {"ids", "HashSet", TypeKind::Set},
        {"byName", "Dictionary", TypeKind::Map},
        {"byNumber", "Dictionary", TypeKind::Map},
        {"recordsByName", "Dictionary", TypeKind::Map},
        {"grid", "List", TypeKind::List},
        {"shape", "Shape", TypeKind::Pointer},
        {"owned", "Shape", TypeKind::Pointer},
        {"shapes", "List", TypeKind::List},
        {"none", "Shape", TypeKind::Pointer},
        {"effect", "Effect", TypeKind::Pointer},
    };
    // An assertion that ends the test, since the loop below indexes expected with positions from
    // t.fields and would run past its end if the counts differed.
    ASSERT_EQ(t.fields.size(), std::size(expected));
    for (size_t i = 0; i < t.fields.size(); ++i) {
        EXPECT_EQ(t.fields[i].name, expected[i].field);
        EXPECT_EQ(t.fields[i].type().name, expected[i].type) << expected[i].field;
        EXPECT_EQ(t.fields[i].type().kind, expected[i].kind) << expected[i].field;
    }
    EXPECT_EQ(TypeOf<std::vector<Inner>>().element().name, "Inner");
    EXPECT_EQ((TypeOf<std::map<int, float>>().key().name), "Int32");
    // A derived record lists its base's fields first.
    ASSERT_EQ(TypeOf<Box>().fields.size(), 3u);
    EXPECT_EQ(TypeOf<Box>().fields[0].name, "label");
}

// A record that can point to its own type, which makes a loop of pointers possible. Fields() names
// the member's type while Node is being described, so the description has to cope with referring
// to itself.
struct Node {
    int value = 0;
    std::shared_ptr<Node> next;
    static constexpr std::string_view kTypeName = "Node";
    static constexpr auto Fields() {
        return std::tuple{Field("value", &Node::value), Field("next", &Node::next)};
    }
};

TEST(JsonSerializerCycles, ACycleOfPointersIsCutWithANoteInsteadOfRecursingForever) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->value = 1;
    b->value = 2;
    a->next = b;
    b->next = a;  // a -> b -> a
    std::string error;
    // The start is passed as a plain reference, not through a pointer. The text therefore runs
    // value 1, value 2, then value 1 again, reached through b's pointer, and the next pointer, to
    // b, is the one cut to null.
    std::string text = ToJson(*a, false, &error);
    EXPECT_NE(error.find("cycle"), std::string::npos) << error;
    // b is written once; its pointer back to a, already being written, becomes null.
    EXPECT_NE(text.find(R"("next":{"value":2,"next":{"value":1,"next":null}})"), std::string::npos) << text;
    // Each node is held by its local variable and by the other node. Left linked, both counts
    // would stop at 1 when the locals go, and neither would be freed.
    a->next.reset();  // break the cycle so the test frees both
}

}  // namespace
}  // namespace engine
