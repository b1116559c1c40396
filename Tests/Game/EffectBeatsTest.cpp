/*
 * Holds the built-in level table to a second copy of it, written as text rows. Each row is parsed
 * and looked up in the table by its key, and equal sizes then rule out entries that the text
 * lacks. The other tests pin the totals by type, the keys that must be absent, the numeric enum
 * values, and the one entry of the separate BeatNotice map. A change to the level therefore has to
 * be made in both the table and the rows here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Game/BeatNotice.h"
#include "Game/EffectBeats.h"

namespace game {
namespace {

using BT = EffectBeats::BannerType;

// The level sheet, one row per line: key, S (obstacle) or D (gap), angle, radius.
const char* const kSheet[] = {
    "4 D 0 1.0",     "6 S 0 1.0",     "8 S 0 1.0",     "12 D 0 1.0",     "14 S 30 1.0",   "16 S 0 1.0",
    "18 D 0 1.0",    "20 S 0 1.0",    "22 D 0 1.0",    "24 S 0 1.0",     "26 S 0 1.0",    "27 S 30 1.0",
    "28 S 0 1.0",    "29 S 30 1.0",   "30 S 0 1.0",    "31 S 30 1.0",    "32 S 0 1.0",    "33 S 30 1.0",
    "34 S 0 1.0",    "38 S 30 1.0",   "42 S 30 1.0",   "50 S 30 1.0",    "54 S 0 1.0",    "58 S 0 1.0",
    "62 S 0 1.0",    "66 D 30 1.0",   "68 D 30 1.0",   "70 S 0 1.1",     "71 S 0 1.1",    "74 D 90 1.0",
    "76 D 90 1.0",   "78 S 90 1.0",   "79 S 90 1.0",   "82 D 60 1.0",    "84 D 60 1.0",   "86 S 0 1.0",
    "87 S 0 1.0",    "90 D -60 1.0",  "92 D -60 1.0",  "94 S 0 1.0",     "96 S 0 1.0",    "102 D 0 1.0",
    "104 S 20 1.0",  "105 S 40 1.0",  "106 S 50 1.0",  "107 S 70 1.0",   "108 S 90 1.0",  "109 S 110 1.0",
    "110 S 90 1.0",  "112 D 60 1.0",  "114 S 20 1.0",  "116 D 30 1.0",   "118 S 40 1.0",  "120 D 60 1.0",
    "122 S 80 1.0",  "124 S 120 1.0", "125 S 140 1.0", "126 S 160 1.0",  "127 S 160 1.0", "128 D 140 1.0",
    "130 D 120 1.0", "132 S 120 1.0", "133 S 100 1.0", "134 D 80 1.0",   "136 S 80 1.0",  "137 S 60 1.0",
    "140 D 40 1.0",  "143 S 20 1.0",  "144 D 0 1.0",   "146 S -90 1.0",  "148 S -90 1.0", "150 S -90 1.0",
    "154 D -60 1.0", "156 D -60 1.0", "157 D -60 1.0", "160 D -120 1.0", "164 S -90 1.0", "166 D -20 1.0",
    "168 S -20 1.0", "170 S 0 1.0",   "171 S 10 1.0",  "172 S 0 1.0",    "173 S 0 1.0",   "176 D 10 1.0",
    "178 D -10 1.0", "180 D 10 1.0",  "182 D -10 1.0", "184 S 10 1.0",   "192 S 0 1.0",   "196 S 0 1.0",
    "200 S 0 1.0",   "204 S 0 1.0",   "212 S 0 1.0",   "214 S 20 1.0",   "216 S 40 1.0",  "218 S 60 1.0",
    "220 D 80 1.0",  "222 S 80 1.0",  "226 S 0 1.0",   "228 S 0 1.0",    "230 D 30 1.0",  "232 S 30 1.0",
    "233 S 30 1.0",  "234 S 30 1.0",  "235 S 30 1.0",  "238 D 50 1.0",   "242 D 50 1.0",  "244 S 50 1.0",
    "246 S 50 1.0",  "252 S 50 1.0",  "256 S 50 1.0",  "262 S 90 1.0",   "264 S 90 1.0",  "266 S 90 1.0",
    "270 D 0 1.0",   "274 S 30 1.0",  "278 S -30 1.0", "284 S 0 1.0",    "288 S 0 1.0",   "292 D 0 1.0",
    "294 D 30 1.0",  "300 S 30 1.0",  "304 S 30 1.0",  "308 S 60 1.0",   "312 D 90 1.0",  "320 D 90 1.0",
    "322 S 90 1.0",  "323 S 90 1.0",  "324 S 90 1.0",  "325 S 90 1.0",   "327 D 90 1.0",  "334 S 90 1.0",
    "336 S 90 1.0",  "339 S 90 1.0",
};

// One sheet line in typed form, so that its fields compare directly with the table's entry.
struct SheetRow {
    int key;
    BT type;
    float angle;
    float radius;
};

// Reads four fields split by whitespace: "70 S 0 1.1" gives key 70, BannerStatic, angle 0 and
// radius 1.1f. D means Disconnect, and any other letter is taken as BannerStatic.
SheetRow ParseRow(const std::string& line) {
    std::istringstream in(line);
    SheetRow r{};
    std::string type;
    in >> r.key >> type >> r.angle >> r.radius;
    r.type = type == "D" ? BT::Disconnect : BT::BannerStatic;
    return r;
}

TEST(EffectBeats, EveryRowMatchesTheSheet) {
    const auto& table = EffectBeats::EftBeats();
    // The sheet's keys are all different, so once each is found in a table of the same size, the
    // table can hold no others.
    ASSERT_EQ(std::size(kSheet), 134u);
    EXPECT_EQ(table.size(), 134u);
    for (const char* line : kSheet) {
        SheetRow want = ParseRow(line);
        // Adds the sheet line to the message of any check that fails in this pass of the loop.
        SCOPED_TRACE(line);
        auto it = table.find(want.key);
        // Must be an ASSERT, because the iterator is dereferenced right after and a missing key
        // would give end().
        ASSERT_NE(it, table.end());
        EXPECT_EQ(it->second.bannerType, want.type);
        EXPECT_EQ(it->second.angle, want.angle);
        // Exact: 1.1 must be the float nearest 1.1, as the sheet's text reads back.
        EXPECT_EQ(it->second.radius, want.radius);
    }
}

// The counts add up to the full table: 94 + 40 + 0 = 134. The play-through tests expect the same
// 94 obstacles and 40 gaps, so these totals change together.
TEST(EffectBeats, CountsByTypeAndTheTwoWideRows) {
    int statics = 0, gaps = 0, moves = 0;
    std::vector<int> wide;
    for (const auto& [key, info] : EffectBeats::EftBeats()) {
        // Each comparison adds 1 when true and 0 when false.
        statics += info.bannerType == BT::BannerStatic;
        gaps += info.bannerType == BT::Disconnect;
        moves += info.bannerType == BT::BannerMove;
        if (info.radius != 1.0f) wide.push_back(key);
    }
    EXPECT_EQ(statics, 94);
    EXPECT_EQ(gaps, 40);
    EXPECT_EQ(moves, 0);
    // The order matters in this comparison, so the table must yield key 70 before key 71.
    EXPECT_EQ(wide, (std::vector<int>{70, 71}));
    EXPECT_EQ(EffectBeats::EftBeats().at(70).radius, 1.1f);
}

// Covers keys before the first row at 4, the hole at 5, 340 just past the last row at 339, and
// zero and negative keys.
TEST(EffectBeats, BeatsWithoutARowAndTheEnumValues) {
    const auto& table = EffectBeats::EftBeats();
    for (int key : {1, 2, 3, 5, 340, 0, -1})
        EXPECT_EQ(table.count(key), 0u) << key;
    // Renumbering or reordering the enumerators fails here even if the table itself still matches.
    EXPECT_EQ(static_cast<int>(BT::BannerStatic), 0);
    EXPECT_EQ(static_cast<int>(BT::BannerMove), 1);
    EXPECT_EQ(static_cast<int>(BT::Disconnect), 2);
    EXPECT_EQ(&table, &EffectBeats::EftBeats());  // one table for every build
}

TEST(BeatNotice, HoldsTheSingleEntry) {
    // Compares the whole map, so an added, removed or altered entry fails.
    EXPECT_EQ(BeatNotice::beats(), (std::map<int32_t, int32_t>{{4, 4}}));
}

}  // namespace
}  // namespace game
