#pragma once
// The best run per song, difficulty and judgement mode, kept in the persistent data folder's
// "scores.json" through the JSON persistence service (whole-file atomic writes). A file that
// cannot be read is renamed aside with one error line and a fresh book is started, so nothing
// it held is overwritten.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/core/Reflection.h"
#include "Engine/core/Service.h"
#include "Library/RunResult.h"

namespace game {

struct ScoreRecord {
    std::string song;  // the song's analysis cache key
    std::string difficulty;
    std::string mode;
    int32_t score = 0;
    float accuracy = 0;
    int32_t maxCombo = 0;
    std::string rank;
    int32_t plays = 0;  // finished runs, won or not

    static constexpr std::string_view kTypeName = "ScoreRecord";
    static constexpr auto Fields() {
        return std::tuple{engine::Field("song", &ScoreRecord::song),
                          engine::Field("difficulty", &ScoreRecord::difficulty),
                          engine::Field("mode", &ScoreRecord::mode),
                          engine::Field("score", &ScoreRecord::score),
                          engine::Field("accuracy", &ScoreRecord::accuracy),
                          engine::Field("maxCombo", &ScoreRecord::maxCombo),
                          engine::Field("rank", &ScoreRecord::rank),
                          engine::Field("plays", &ScoreRecord::plays)};
    }
};

struct ScoreBook {
    int32_t version = 1;
    std::vector<ScoreRecord> records;

    static constexpr std::string_view kTypeName = "ScoreBook";
    static constexpr auto Fields() {
        return std::tuple{engine::Field("version", &ScoreBook::version),
                          engine::Field("records", &ScoreBook::records)};
    }
};

class BestScores : public engine::Service {
public:
    static constexpr const char* kFileName = "scores";

    // Reads the book from the current persistent data folder (again, if it was read before).
    void Load();
    // The best record, or null when the song was never finished at that difficulty and mode.
    const ScoreRecord* Best(std::string_view song, std::string_view difficulty, std::string_view mode);
    // Counts the run and keeps it when it beats the best (a higher score, or the same score with
    // a higher accuracy); saves the book. True when the run is a new best.
    bool Submit(const RunResult& run);

    const ScoreBook& book() {
        EnsureLoaded();
        return _book;
    }

private:
    void EnsureLoaded();
    ScoreBook _book;
    std::string _loadedFrom;  // the data folder the book came from
};

}  // namespace game
