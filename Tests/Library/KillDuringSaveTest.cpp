// The library's two saved files under SIGKILL at a random moment, many times: the best scores
// read back as one whole book, and the settings with every value from one of the saves. (The
// harness is shared with the other stores' test and the thousand-kill benchmark.)
#include <gtest/gtest.h>

#include "Tests/ProjectBase/KilledSaves.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

constexpr int kKills = 150;

struct KilledStore {
    const char* test;
    const char* store;
    unsigned seed;
};

class KillDuringSave : public ::testing::TestWithParam<KilledStore> {};

TEST_P(KillDuringSave, EveryKillLeavesAFileThatReadsBackWhole) {
    engine::test::TestWorld w;
    testing_support::PersistentFolder data;
    const killed_saves::Tally t =
        killed_saves::RunOne(data.path(), GetParam().store, kKills, GetParam().seed);
    EXPECT_EQ(t.kills, kKills);
    EXPECT_EQ(t.damaged, 0) << t.firstDamage;
    EXPECT_GT(t.present, kKills / 2);  // most kills come after a first save, so there was a file to check
}

INSTANTIATE_TEST_SUITE_P(Library, KillDuringSave,
                         ::testing::Values(KilledStore{"BestScores", "best scores", 7},
                                           KilledStore{"Settings", "settings", 11}),
                         [](const auto& param) { return std::string(param.param.test); });

}  // namespace
}  // namespace game::test
