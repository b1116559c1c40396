/*
 * Exercises saving and loading of the judge mode and the audio offset through the player
 * preferences. Values go in either through the Save functions or straight into the store, and come
 * back through the Load functions, so both the clamping on save and the repair on load are
 * covered. The mode's text form is tested separately, without a store.
 */
#include <gtest/gtest.h>

#include "Engine/persist/PlayerPrefs.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"
#include "Timing/TimingSettings.h"

namespace game {
namespace {

using engine::test::TestWorld;
namespace Prefs = engine::PlayerPrefs;

// The folder is declared before the world, so it is set up first and outlives the world on
// teardown.
struct SettingsFixture : ::testing::Test {
    testing_support::PersistentFolder folder;
    TestWorld w;
};

TEST_F(SettingsFixture, NothingStoredGivesClassicAndNoOffset) {
    EXPECT_EQ(LoadJudgeMode(), JudgeMode::Classic);
    EXPECT_EQ(LoadAudioOffsetMs(), 0);
    EXPECT_TRUE(w.Errors().empty());
}

TEST_F(SettingsFixture, SavedValuesStandUnderTheirKeysAndReachTheFile) {
    ASSERT_TRUE(SaveJudgeMode(JudgeMode::Precise));
    ASSERT_TRUE(SaveAudioOffsetMs(-42));
    EXPECT_EQ(Prefs::GetString("judgeMode"), "precise");
    EXPECT_EQ(Prefs::GetInt("audioOffsetMs"), -42);
    // A store opened afresh from the folder reads them back.
    engine::PreferenceStore reopened(folder.path() / "PlayerPrefs.json");
    EXPECT_EQ(reopened.GetString("judgeMode"), "precise");
    EXPECT_EQ(LoadJudgeMode(), JudgeMode::Precise);
    EXPECT_EQ(LoadAudioOffsetMs(), -42);
    // Saving clamps into range.
    SaveAudioOffsetMs(1000);
    EXPECT_EQ(Prefs::GetInt("audioOffsetMs"), 300);
}

// Writes to the store directly, because SaveAudioOffsetMs would clamp 450 to 300 before the load
// ever saw it.
TEST_F(SettingsFixture, DamagedValuesAreKeptInRangeWithOneErrorLine) {
    struct Case {
        void (*store)();
        int32_t expect;
    } cases[] = {
        {[] { Prefs::SetInt("audioOffsetMs", 450); }, 300},
        {[] { Prefs::SetInt("audioOffsetMs", -301); }, -300},
        {[] { Prefs::SetString("audioOffsetMs", "late"); }, 0},
    };
    for (const Case& c : cases) {
        // Clearing first makes the count below belong to this case alone.
        w.ClearLogs();
        c.store();
        EXPECT_EQ(LoadAudioOffsetMs(), c.expect);
        EXPECT_EQ(w.Errors().size(), 1u);
    }
    w.ClearLogs();
    Prefs::SetString("judgeMode", "hard");
    EXPECT_EQ(LoadJudgeMode(), JudgeMode::Classic);
    EXPECT_EQ(w.Errors().size(), 1u);
}

TEST(JudgeModeNames, RoundTripAndRefuseOthers) {
    EXPECT_EQ(ParseJudgeMode(JudgeModeName(JudgeMode::Precise)), JudgeMode::Precise);
    EXPECT_EQ(ParseJudgeMode(JudgeModeName(JudgeMode::Classic)), JudgeMode::Classic);
    // Names match by exact case: "precise" is the stored form, so the capitalised one is refused.
    EXPECT_FALSE(ParseJudgeMode("Precise").has_value());
    EXPECT_FALSE(ParseJudgeMode("").has_value());
}

}  // namespace
}  // namespace game
