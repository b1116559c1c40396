// Saves killed half-way: the preference store, a JSON file, the best scores, a cached analysis and
// the settings each read back as one whole version after every SIGKILL (the benchmark kills a
// thousand times; this is the short run for every build).
#include <gtest/gtest.h>

#include "Tests/ProjectBase/KilledSaves.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

TEST(KilledSaves, EveryStoreReadsBackWholeAfterFiftyKills) {
    engine::test::TestWorld w;
    testing_support::PersistentFolder data;
    const killed_saves::Tally t = killed_saves::Run(data.path(), 50, 20261225);
    EXPECT_EQ(t.kills, 50);
    EXPECT_EQ(t.damaged, 0) << t.firstDamage;
    // Most kills land after a first save finished, so there was something to check.
    EXPECT_GT(t.present, 25);
}

TEST(KilledSaves, TheCheckTellsAMixedOrCutFileFromAWholeOne) {
    // The harness itself must see damage when there is some.
    engine::test::TestWorld w;
    testing_support::PersistentFolder data;
    auto stores = killed_saves::Stores(data.path());
    for (auto& s : stores) {
        s.save(3);
        EXPECT_TRUE(s.read().whole) << s.name;
    }
    const auto cut = [](const std::filesystem::path& p) {
        auto text = *engine::PersistentFiles::ReadAllText(p);
        engine::PersistentFiles::WriteAllText(p, text.substr(0, text.size() / 2));
    };
    cut(data / "KilledPrefs.json");
    cut(data / "killed-list.json");
    cut(data / "scores.json");
    cut(data / "analysis/00112233445566778899aabbccddeeff.json");
    cut(data / "PlayerPrefs.json");
    for (auto& s : stores)
        EXPECT_FALSE(s.read().whole) << s.name;
}

}  // namespace
}  // namespace game::test
