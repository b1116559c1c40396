#pragma once
// The kill-during-save harness, shared by the tests (a few dozen kills of every store, a few
// hundred of the score book and of the settings) and its benchmark (a thousand): a child process
// saves one of the stores over and over, each save writing version i throughout, and is killed
// with SIGKILL at a random moment. What the store then reads back must be one whole version: the
// old one or the new one, never a mix, a part or nothing at all once a save has finished.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Engine/persist/Json.h"
#include "Engine/persist/PersistentFiles.h"
#include "Engine/persist/PlayerPrefs.h"
#include "Engine/persist/PreferenceStore.h"
#include "Game/AnalysisParser.h"
#include "Library/BestScores.h"
#include "Library/SettingsStore.h"
#include "ProjectBase/DataManager/JsonManager.h"
#include "ProjectBase/DataManager/Serialization.h"

namespace game::killed_saves {

namespace fs = std::filesystem;

// What a store held after a kill.
struct Reading {
    bool present = false;  // a file is there (none before the first save finished)
    bool whole = false;    // it holds one complete version
    std::string why;       // what was wrong, when not whole
};

struct Store {
    std::string name;
    std::function<void(int)> save;  // writes version i
    std::function<Reading()> read;
};

inline Reading Damaged(std::string why) {
    return {true, false, std::move(why)};
}

// The two sets of settings the settings store is given in turn.
inline const GameSettings& SettingsSet(int i) {
    static const GameSettings a;
    static const GameSettings b = [] {
        GameSettings s;
        s.musicVolume = 0.5f;
        s.effectsVolume = 0.25f;
        s.language = "en";
        s.hitKey = "j";
        s.reducedMotion = true;
        s.defaultDifficulty = "Hard";
        return s;
    }();
    return i % 2 ? b : a;
}

// The five kinds of saved file: the preference store, a JSON file of the persistence service,
// the best scores, a cached analysis, and the settings (through the preference service). `folder`
// is the persistent data folder in force.
inline std::vector<Store> Stores(const fs::path& folder) {
    std::vector<Store> stores;
    const fs::path prefs = folder / "KilledPrefs.json";
    stores.push_back({"preferences",
                      [prefs](int i) {
                          engine::PreferenceStore store(prefs);
                          for (int k = 0; k < 200; ++k)
                              store.SetInt("v" + std::to_string(k), i);
                          store.SetString("tail", std::to_string(i));
                          store.Save();
                      },
                      [prefs]() -> Reading {
                          if (!engine::PersistentFiles::Exists(prefs)) return {};
                          engine::PreferenceStore store(prefs);
                          if (store.size() != 201)
                              return Damaged("holds " + std::to_string(store.size()) + " keys");
                          const int v = store.GetInt("v0", -1);
                          for (int k = 1; k < 200; ++k)
                              if (store.GetInt("v" + std::to_string(k), -1) != v)
                                  return Damaged("mixed versions");
                          if (store.GetString("tail") != std::to_string(v)) return Damaged("mixed versions");
                          return {true, true, {}};
                      }});
    auto jsonReading = [](const fs::path& path, auto check) -> Reading {
        if (!engine::PersistentFiles::Exists(path)) return {};
        std::string error;
        auto text = engine::PersistentFiles::ReadAllText(path, &error);
        if (!text) return Damaged(error);
        return check(*text);
    };
    const fs::path list = folder / "killed-list.json";
    stores.push_back({"JSON file",
                      [](int i) {
                          Serialization<int> values(std::vector<int>(500, i));
                          JsonManager::Instance().SaveJson(values, "killed-list");
                      },
                      [=]() {
                          return jsonReading(list, [](const std::string& text) -> Reading {
                              std::string error;
                              auto values = engine::FromJson<Serialization<int>>(text, &error);
                              if (!values) return Damaged(error);
                              const auto& v = values->ToList();
                              if (v.size() != 500) return Damaged(std::to_string(v.size()) + " values");
                              for (int x : v)
                                  if (x != v[0]) return Damaged("mixed versions");
                              return {true, true, {}};
                          });
                      }});
    const fs::path scores = folder / (std::string(BestScores::kFileName) + ".json");
    stores.push_back({"best scores",
                      [](int i) {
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
                      },
                      [=]() {
                          return jsonReading(scores, [](const std::string& text) -> Reading {
                              std::string error;
                              auto book = engine::FromJson<ScoreBook>(text, &error);
                              if (!book) return Damaged(error);
                              if (book->records.size() != 200) return Damaged("a cut list of records");
                              for (const ScoreRecord& r : book->records)
                                  if (r.score != book->records[0].score) return Damaged("mixed versions");
                              return {true, true, {}};
                          });
                      }});
    const fs::path cache = folder / "analysis" / "00112233445566778899aabbccddeeff.json";
    stores.push_back({"cached analysis",
                      [cache](int i) {
                          // The tempo is tied to the version in the length, so halves of two
                          // versions would not agree.
                          std::string text = "{\"tempo\": " + std::to_string(20 + i % 300) + ", \"beats\": [";
                          for (int b = 0; b < 300; ++b)
                              text += (b ? ", " : "") + std::string("{\"time\": ") + std::to_string(b + 1) +
                                      ", \"is_beat\": true}";
                          text += "], \"audio_duration\": " + std::to_string(i) + "}";
                          engine::PersistentFiles::WriteAllText(cache, text);
                      },
                      [=]() {
                          return jsonReading(cache, [](const std::string& text) -> Reading {
                              const AnalysisParse parse = ParsePlayableAnalysis(text);
                              if (!parse.result) return Damaged(parse.error);
                              if (parse.result->beats.size() != 300) return Damaged("a cut beat list");
                              const int version = static_cast<int>(parse.result->audio_duration);
                              if (parse.result->tempo != static_cast<float>(20 + version % 300))
                                  return Damaged("mixed versions");
                              return {true, true, {}};
                          });
                      }});
    const fs::path playerPrefs = folder / "PlayerPrefs.json";
    stores.push_back({"settings",
                      [](int i) {
                          // Both sets each time: the first save of a child must not count as "no change".
                          SettingsStore store;
                          store.Set(SettingsSet(i + 1));
                          store.Set(SettingsSet(i));
                      },
                      [=]() {
                          return jsonReading(playerPrefs, [&](const std::string& text) -> Reading {
                              engine::Json doc;
                              std::string error;
                              if (!engine::ParseJson(text, doc, error)) return Damaged(error);
                              // The preference service writes the file after every value, so a kill
                              // between two values leaves some of one set and some of the other: each
                              // value must still be one that was saved.
                              engine::PlayerPrefs::Store() = engine::PreferenceStore(playerPrefs);
                              SettingsStore store;
                              const GameSettings& s = store.current();
                              // A file that reads, but no whole set was written yet: nothing to mix.
                              if (s.savedVersion == 0) return {true, true, {}};
                              const GameSettings& a = SettingsSet(0);
                              const GameSettings& b = SettingsSet(1);
                              if (s.musicVolume != a.musicVolume && s.musicVolume != b.musicVolume)
                                  return Damaged("music volume " + std::to_string(s.musicVolume));
                              if (s.effectsVolume != a.effectsVolume && s.effectsVolume != b.effectsVolume)
                                  return Damaged("effects volume " + std::to_string(s.effectsVolume));
                              if (s.language != a.language && s.language != b.language)
                                  return Damaged("language " + s.language);
                              if (s.hitKey != a.hitKey && s.hitKey != b.hitKey)
                                  return Damaged("hit key " + s.hitKey);
                              if (s.defaultDifficulty != a.defaultDifficulty &&
                                  s.defaultDifficulty != b.defaultDifficulty)
                                  return Damaged("difficulty " + s.defaultDifficulty);
                              return {true, true, {}};
                          });
                      }});
    return stores;
}

inline const Store& StoreNamed(const std::vector<Store>& stores, const std::string& name) {
    for (const Store& s : stores)
        if (s.name == name) return s;
    std::abort();  // a test asked for a store the harness does not have
}

// Runs save(0), save(1), ... in a child process and kills it with SIGKILL after a random wait;
// false when the child ended any other way. The wait starts once the child runs, so that on a
// busy machine the kills still fall among the saves rather than into the child's start.
inline bool KillMidSave(std::mt19937& rng, const std::function<void(int)>& save, int minMicros = 200,
                        int maxMicros = 8000) {
    int started[2];
    if (pipe(started) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(started[0]);
        close(started[1]);
        return false;
    }
    if (child == 0) {
        close(started[0]);
        const char running = 1;
        if (write(started[1], &running, 1) != 1) _exit(3);
        for (int i = 0;; ++i)
            save(i);
    }
    close(started[1]);
    char running = 0;
    const bool ran = read(started[0], &running, 1) == 1;
    close(started[0]);
    std::uniform_int_distribution<int> wait(minMicros, maxMicros);
    if (ran) std::this_thread::sleep_for(std::chrono::microseconds(wait(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct Tally {
    int kills = 0;
    int present = 0;  // kills after which a file was there to read
    int damaged = 0;
    std::string firstDamage;
};

// One kill of store s, counted into t.
inline void KillOnce(std::mt19937& rng, const Store& s, int k, Tally& t) {
    if (!KillMidSave(rng, s.save)) return;
    ++t.kills;
    const Reading r = s.read();
    if (!r.present) return;
    ++t.present;
    if (!r.whole && t.damaged++ == 0)
        t.firstDamage = s.name + " after kill " + std::to_string(k) + ": " + r.why;
}

// `kills` kills, taking the stores in turn.
inline Tally Run(const fs::path& folder, int kills, unsigned seed) {
    std::mt19937 rng(seed);
    const std::vector<Store> stores = Stores(folder);
    Tally t;
    for (int k = 0; k < kills; ++k)
        KillOnce(rng, stores[static_cast<size_t>(k) % stores.size()], k, t);
    return t;
}

// `kills` kills of the one store named `name`.
inline Tally RunOne(const fs::path& folder, const std::string& name, int kills, unsigned seed) {
    std::mt19937 rng(seed);
    const std::vector<Store> stores = Stores(folder);
    const Store& s = StoreNamed(stores, name);
    Tally t;
    for (int k = 0; k < kills; ++k)
        KillOnce(rng, s, k, t);
    return t;
}

}  // namespace game::killed_saves
