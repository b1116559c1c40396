// Best scores and settings: what is kept, what counts as a new best, damaged files kept aside,
// settings checked on the way in.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/persist/PlayerPrefs.h"
#include "Library/BestScores.h"
#include "Library/SettingsStore.h"
#include "ProjectBase/DataManager/PPDataManager.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using testing_support::PersistentFolder;

// Song and mode are fixed, so runs compete for one record unless the difficulty differs. Accuracy
// follows from the counts as hits / (hits + misses).
RunResult MakeRun(int score, int hits, int misses, bool won = true, std::string difficulty = "Normal") {
    RunResult r;
    r.songKey = "0123456789abcdef";
    r.difficulty = std::move(difficulty);
    r.mode = "classic";
    r.score = score;
    r.hits = hits;
    r.misses = misses;
    r.won = won;
    r.maxCombo = hits;
    return r;
}

// rfind from position 0 can match only at the start of the name, which makes this a prefix test.
// The order of the result is whatever the directory gives.
std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

struct Scores : ::testing::Test {
    engine::test::TestWorld w;
    PersistentFolder data;
};

TEST_F(Scores, ANewBestIsAHigherScoreOrTheSameScoreMoreAccurately) {
    BestScores& best = w->Get<BestScores>();
    struct Case {
        RunResult run;
        bool newBest;
        int keptScore;
    };
    // The rows share one book and build on each other, so their order matters. Accuracy goes 10/15
    // = 0.67, then 12/13 = 0.92 with too low a score, then 10/10 = 1, which 9/12 = 0.75 cannot
    // beat.
    const Case cases[] = {
        {MakeRun(10, 10, 5), true, 10},         // the first run is always the best
        {MakeRun(8, 12, 1), false, 10},         // lower score, better accuracy: not a best
        {MakeRun(10, 10, 0), true, 10},         // same score, more accurate
        {MakeRun(10, 9, 3), false, 10},         // same score, less accurate
        {MakeRun(12, 12, 9, false), true, 12},  // a failed run with more points still counts
    };
    int plays = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(best.Submit(c.run), c.newBest) << c.run.score;
        const ScoreRecord* r = best.Best(c.run.songKey, "Normal", "classic");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->score, c.keptScore);
        // Every submitted run counts as a play, whether or not it is a new best.
        EXPECT_EQ(r->plays, ++plays);
    }
    // Difficulty and mode are part of what identifies a record; a combination never played gives
    // null.
    EXPECT_EQ(best.Best("0123456789abcdef", "Hard", "classic"), nullptr);
    EXPECT_EQ(best.Best("0123456789abcdef", "Normal", "precise"), nullptr);
    // A fresh service reads the same book from the file.
    BestScores again;
    // No Load call is needed first: asking for a record is enough to see the file's contents.
    const ScoreRecord* r = again.Best("0123456789abcdef", "Normal", "classic");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->score, 12);
    // The rank belongs to the kept run, the fifth one, which was lost.
    EXPECT_EQ(r->rank, "F");
    EXPECT_EQ(r->plays, 5);
}

TEST_F(Scores, ADamagedFileIsKeptAsideWithOneErrorAndAFreshBookStarts) {
    // Three kinds of damage: JSON cut short, valid JSON that is not an object, and an object whose
    // records are not a list.
    for (const char* damage :
         {"{\"version\": 1, \"records\": [ {\"song\": ", "[1,2,3]", "{\"records\": {\"not\": \"a list\"}}"}) {
        SCOPED_TRACE(damage);
        w.ClearLogs();
        // The prefix also covers the copies set aside in the previous round, so the count of one
        // below holds each time.
        for (auto& f : FilesIn(data.path(), "scores"))
            fs::remove(f);
        data.Write("scores.json", damage);
        // A new object for each kind of damage, because one that had already loaded would not show
        // how the file is read.
        BestScores best;
        best.Load();
        EXPECT_TRUE(best.book().records.empty());
        ASSERT_EQ(w.Errors().size(), 1u);
        EXPECT_NE(w.Errors()[0].find("kept as"), std::string::npos) << w.Errors()[0];
        auto aside = FilesIn(data.path(), "scores.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream in(aside[0]);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, damage);
        // The next save writes a new file and leaves the damaged one alone.
        EXPECT_TRUE(best.Submit(MakeRun(3, 3, 0)));
        BestScores reread;
        EXPECT_EQ(reread.book().records.size(), 1u);
        EXPECT_EQ(FilesIn(data.path(), "scores.damaged-").size(), 1u);
    }
}

TEST(RunResultFigures, RanksAndHitErrorSummary) {
    EXPECT_EQ(RankFor(1.0f, true), "S");
    EXPECT_EQ(RankFor(0.96f, true), "A");
    EXPECT_EQ(RankFor(0.9f, true), "B");
    EXPECT_EQ(RankFor(0.7f, true), "C");
    EXPECT_EQ(RankFor(0.2f, true), "D");
    // A lost run ranks F even with perfect accuracy.
    EXPECT_EQ(RankFor(1.0f, false), "F");
    // With neither hits nor misses the accuracy is 0, not a division by zero.
    EXPECT_FLOAT_EQ(MakeRun(0, 0, 0).accuracy(), 0.0f);
    EXPECT_FLOAT_EQ(MakeRun(0, 3, 1).accuracy(), 0.75f);

    // Late by 20 ms on average, spread 10 ms; one far outlier lands in the last bin.
    HitErrorSummary s = SummariseHitErrors({10, 30, 10, 30}, 15, 150);
    EXPECT_FLOAT_EQ(s.meanMs, 20);
    EXPECT_FLOAT_EQ(s.spreadMs, 10);
    EXPECT_EQ(s.suggestedOffsetChangeMs, 20);
    // Fifteen bins over -150 to 150 ms are 20 ms wide, so bin 8 starts at -150 + 8 * 20 = 10. A
    // value on an edge goes to the upper bin, which is why 30 counts in bin 9.
    EXPECT_EQ(s.bins.size(), 15u);
    EXPECT_EQ(s.bins[8], 2);  // [10, 30)
    EXPECT_EQ(s.bins[9], 2);  // [30, 50)
    // Errors beyond the range are counted in the end bins instead of being dropped.
    HitErrorSummary far = SummariseHitErrors({-1000, 1000}, 15, 150);
    EXPECT_EQ(far.bins.front(), 1);
    EXPECT_EQ(far.bins.back(), 1);
    EXPECT_EQ(SummariseHitErrors({}).suggestedOffsetChangeMs, 0);
}

struct Settings : ::testing::Test {
    engine::test::TestWorld w;
    PersistentFolder data;
};

TEST_F(Settings, DefaultsUntilSavedThenTheSavedValuesComeBack) {
    SettingsStore& store = w->Get<SettingsStore>();
    EXPECT_EQ(store.current(), GameSettings{});
    GameSettings s = store.current();
    s.musicVolume = 0.25f;
    s.language = "en";
    s.reducedMotion = true;
    s.defaultDifficulty = "Hard";
    int heard = 0;
    // Listening calls back at once with the current settings, so the count is 1 before anything
    // changes.
    store.Listen([&](const GameSettings&) { ++heard; });
    EXPECT_EQ(heard, 1);
    store.Set(s);
    EXPECT_EQ(heard, 2);
    store.Set(s);  // nothing changed: nothing saved, nobody told
    EXPECT_EQ(heard, 2);
    // What a new run reads from the preference file.
    engine::PlayerPrefs::Store() = engine::PreferenceStore(engine::PlayerPrefs::Store().file());
    // The line above replaced the preference store with one built from the same file, so these
    // values can only have come from disk.
    SettingsStore fresh;
    EXPECT_FLOAT_EQ(fresh.current().musicVolume, 0.25f);
    EXPECT_EQ(fresh.current().language, "en");
    EXPECT_TRUE(fresh.current().reducedMotion);
    EXPECT_EQ(fresh.current().defaultDifficulty, "Hard");
}

TEST_F(Settings, BindingsRefuseConflictsUnknownAndMenuKeys) {
    SettingsStore& store = w->Get<SettingsStore>();
    // Bind returns an empty string on success and the reason when it refuses.
    EXPECT_EQ(store.Bind(GameAction::Hit, "j"), "");
    EXPECT_EQ(store.current().hitKey, "j");
    struct Case {
        GameAction action;
        const char* key;
        const char* why;
    };
    // Hit holds j from the call above and dash still has its default k. A refused binding must
    // leave all three keys as they were, which is checked after the loop.
    for (const Case& c : {Case{GameAction::Dash, "j", "already bound to hit"},
                          Case{GameAction::Pause, "k", "already bound to dash"},
                          Case{GameAction::Hit, "hyperspace", "not a key"},
                          Case{GameAction::Hit, "return", "kept for the menus"}}) {
        const std::string why = store.Bind(c.action, c.key);
        EXPECT_NE(why.find(c.why), std::string::npos) << c.key << ": " << why;
    }
    EXPECT_EQ(store.current().hitKey, "j");
    EXPECT_EQ(store.current().dashKey, "k");
    EXPECT_EQ(store.current().pauseKey, "escape");
    EXPECT_EQ(store.Bind(GameAction::Dash, "Left Shift"), "");  // names in any case
    // The name is stored in lower case, however it was typed.
    EXPECT_EQ(store.current().dashKey, "left shift");
}

TEST_F(Settings, BadStoredValuesFallBackToDefaultsWithAWarningEach) {
    GameSettings bad;
    bad.musicVolume = 3;
    bad.effectsVolume = -1;
    bad.defaultDifficulty = "Impossible";
    bad.hitKey = "no-such-key";  // a key the keyboard layout lacks
    bad.dashKey = "escape";      // a good key, taken from pause's default
    bad.pauseKey = "escape";     // clashes with dash, and its default is dash's: all three reset
    bad.language = "fr";
    bad.resumeCountdown = 7;
    bad.savedVersion = 1;
    // Written straight to the preferences under the store's own key, because the bad values have
    // to be there before a store reads them.
    PPDataManager::Instance().SaveData(bad, SettingsStore::kKeyName);
    w.ClearLogs();
    SettingsStore store;
    const GameSettings& s = store.current();
    EXPECT_FLOAT_EQ(s.musicVolume, 1);
    // -1 becomes the default 1 and not the nearest allowed value: bad values are replaced, not
    // clamped.
    EXPECT_FLOAT_EQ(s.effectsVolume, 1);
    EXPECT_EQ(s.defaultDifficulty, "Normal");
    EXPECT_EQ(s.language, "zh");
    EXPECT_EQ(s.resumeCountdown, 0);
    EXPECT_EQ(s.hitKey, "space");
    EXPECT_EQ(s.dashKey, "k");
    EXPECT_EQ(s.pauseKey, "escape");
    int warnings = 0;
    for (auto& rec : w.logs())
        if (rec.message.rfind("Settings: ", 0) == 0) ++warnings;
    // Two volumes, difficulty, language and countdown make five, and the keys add at least one.
    // The bound is open because three keys are reset.
    EXPECT_GE(warnings, 6);
}

TEST_F(Settings, ADamagedPreferenceFileIsKeptAside) {
    const fs::path file = engine::PlayerPrefs::Store().file();
    data.Write(file.filename().string(), "{\"ints\": {\"a\": 1");
    w.ClearLogs();
    // A second store on the same path reads the damaged file, while the shared one keeps what it
    // has in memory.
    engine::PreferenceStore reread(file);
    EXPECT_EQ(reread.size(), 0u);
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("kept as"), std::string::npos) << w.Errors()[0];
    // The damaged file is moved, not copied: its old name is free again and the content lives on
    // under the new one.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(FilesIn(data.path(), file.stem().string() + ".damaged-").size(), 1u);
}

}  // namespace
}  // namespace game::test
