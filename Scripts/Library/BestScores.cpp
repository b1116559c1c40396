/*
 * Keeps the score book in memory and writes the whole book out after each submitted run. Lookups
 * and submissions first pass through EnsureLoaded, which reads the book again when the persistent
 * data folder is no longer the one it came from. Records are matched by song, difficulty and mode
 * together, and Submit adds one only when no match exists.
 */
#include "Library/BestScores.h"

#include "Engine/persist/Application.h"
#include "Engine/persist/DamagedFile.h"
#include "Engine/persist/Json.h"
#include "Engine/persist/PersistentFiles.h"
#include "ProjectBase/DataManager/JsonManager.h"

namespace game {

void BestScores::Load() {
    // Set before the early returns, so a missing or damaged file also counts as loaded and is not
    // read again on the next call.
    _loadedFrom = engine::Application::persistentDataPath();
    _book = ScoreBook{};
    auto path = JsonManager::PathFor(kFileName);
    if (!path || !engine::PersistentFiles::Exists(*path)) return;
    // Looked at before the service reads it: the service would hand back a default book and the
    // next save would write over the damaged one.
    std::string error;
    auto text = engine::PersistentFiles::ReadAllText(*path, &error);
    // The parsed book is dropped here; this pass only fills `error`.
    if (text) engine::FromJson<ScoreBook>(*text, &error);
    if (!error.empty()) {
        std::string moveError;
        auto aside = engine::KeepDamagedFileAside(*path, moveError);
        engine::Debug::LogError(
            "Best scores '" + path->string() + "' cannot be read (" + error + "); " +
            (aside ? "kept as '" + aside->string() + "'" : "not moved aside: " + moveError) +
            "; starting a fresh score book");
        return;
    }
    _book = JsonManager::Instance().LoadJson<ScoreBook>(kFileName);
}

void BestScores::EnsureLoaded() {
    if (_loadedFrom != engine::Application::persistentDataPath()) Load();
}

// The pointer leads into the book's vector: a later Submit or Load can overwrite or move the
// record, so copy what must last.
const ScoreRecord* BestScores::Best(std::string_view song, std::string_view difficulty,
                                    std::string_view mode) {
    EnsureLoaded();
    for (const ScoreRecord& r : _book.records)
        if (r.song == song && r.difficulty == difficulty && r.mode == mode) return &r;
    return nullptr;
}

bool BestScores::Submit(const RunResult& run) {
    EnsureLoaded();
    ScoreRecord fresh;
    fresh.song = run.songKey;
    fresh.difficulty = run.difficulty;
    fresh.mode = run.mode;
    fresh.score = run.score;
    fresh.accuracy = run.accuracy();
    fresh.maxCombo = run.maxCombo;
    fresh.rank = run.rank();
    bool newBest = false;
    ScoreRecord* best = nullptr;
    for (ScoreRecord& r : _book.records)
        if (r.song == fresh.song && r.difficulty == fresh.difficulty && r.mode == fresh.mode) best = &r;
    if (!best) {
        fresh.plays = 1;
        _book.records.push_back(fresh);
        newBest = true;
    } else {
        // The count goes into both records, so it survives whether or not the best is replaced: 4
        // plays become 5 either way.
        fresh.plays = best->plays + 1;
        best->plays = fresh.plays;
        if (fresh.score > best->score || (fresh.score == best->score && fresh.accuracy > best->accuracy)) {
            *best = fresh;
            newBest = true;
        }
    }
    JsonManager::Instance().SaveJson(_book, kFileName);
    return newBest;
}

}  // namespace game
