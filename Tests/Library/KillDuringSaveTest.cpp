// A child process saves the best scores or the settings over and over and is killed with
// SIGKILL at a random moment, many times; every time the file left behind must read back whole,
// holding what one of the saves wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "Engine/persist/Json.h"
#include "Engine/persist/PersistentFiles.h"
#include "Engine/persist/PlayerPrefs.h"
#include "Library/BestScores.h"
#include "Library/SettingsStore.h"
#include "ProjectBase/DataManager/JsonManager.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {
namespace {

using testing_support::PersistentFolder;

constexpr int kKills = 150;

// Runs `save(i)` for i = 0, 1, 2, … in a child until it is killed after a random short while.
template <class Save>
void KillMidSave(std::mt19937& rng, Save save) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0;; ++i)
            save(i);
    }
    std::uniform_int_distribution<int> wait(200, 6000);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(KillDuringSave, TheScoreBookIsAlwaysAWholeOldOrNewOne) {
    engine::test::TestWorld w;
    PersistentFolder data;
    std::mt19937 rng(7);
    const auto path = *JsonManager::PathFor(BestScores::kFileName);
    int seen = 0;
    for (int k = 0; k < kKills; ++k) {
        KillMidSave(rng, [](int i) {
            // Every save writes a book of 200 records whose scores all equal i.
            ScoreBook book;
            for (int r = 0; r < 200; ++r) {
                ScoreRecord rec;
                rec.song = "song" + std::to_string(r);
                rec.difficulty = "Normal";
                rec.mode = "classic";
                rec.score = i;
                book.records.push_back(rec);
            }
            JsonManager::Instance().SaveJson(book, BestScores::kFileName);
        });
        if (!engine::PersistentFiles::Exists(path)) continue;  // killed before the first save
        ++seen;
        std::string error;
        auto text = engine::PersistentFiles::ReadAllText(path, &error);
        ASSERT_TRUE(text) << error;
        auto book = engine::FromJson<ScoreBook>(*text, &error);
        ASSERT_TRUE(book) << "kill " << k << ": " << error;
        ASSERT_EQ(book->records.size(), 200u) << "kill " << k;
        for (const ScoreRecord& r : book->records)
            ASSERT_EQ(r.score, book->records[0].score) << "kill " << k;
    }
    EXPECT_GT(seen, kKills / 2);
}

TEST(KillDuringSave, TheSettingsFileAlwaysReadsBackWithEveryValueFromASave) {
    engine::test::TestWorld w;
    PersistentFolder data;
    std::mt19937 rng(11);
    const auto file = engine::PlayerPrefs::Store().file();
    GameSettings a, b;
    b.musicVolume = 0.5f;
    b.effectsVolume = 0.25f;
    b.language = "en";
    b.hitKey = "j";
    b.reducedMotion = true;
    b.defaultDifficulty = "Hard";
    int seen = 0;
    for (int k = 0; k < kKills; ++k) {
        KillMidSave(rng, [&](int i) {
            // Alternates the two sets; the first save of a child must not count as "no change".
            SettingsStore store;
            store.Set(i % 2 ? a : b);
            store.Set(i % 2 ? b : a);
        });
        if (!engine::PersistentFiles::Exists(file)) continue;
        ++seen;
        w.ClearLogs();
        engine::PreferenceStore reread(file);
        ASSERT_TRUE(w.Errors().empty()) << "kill " << k << ": " << w.Errors()[0];
        // The preference service flushes after every value, so a kill between two values leaves
        // some of one set and some of the other; each value must still be one that was saved.
        engine::PlayerPrefs::Store() = engine::PreferenceStore(file);
        SettingsStore store;
        const GameSettings& s = store.current();
        if (s.savedVersion == 0) continue;  // no whole set was ever written
        EXPECT_TRUE(s.musicVolume == a.musicVolume || s.musicVolume == b.musicVolume) << s.musicVolume;
        EXPECT_TRUE(s.language == a.language || s.language == b.language) << s.language;
        EXPECT_TRUE(s.hitKey == a.hitKey || s.hitKey == b.hitKey) << s.hitKey;
        EXPECT_TRUE(s.defaultDifficulty == a.defaultDifficulty || s.defaultDifficulty == b.defaultDifficulty);
    }
    EXPECT_GT(seen, kKills / 2);
}

}  // namespace
}  // namespace game::test
