/*
 * Looks up and saves song analyses as JSON text, one file per content key. Find and Write both
 * take their path from EntryFor, so a saved entry is found again as long as the song yields the
 * same key. Find turns every failed check into nullopt, which callers treat as a miss. Store is
 * Write followed by WarnOnce on failure; the two can also be called apart, since Write reports
 * only through its error argument and the _warned flag is touched by WarnOnce alone.
 */
#include "App/AnalysisCache.h"

#include <fstream>
#include <sstream>

#include "Engine/analysis/AnalysisJson.h"
#include "Engine/analysis/ContentHash.h"
#include "Engine/core/Log.h"
#include "Engine/persist/PersistentFiles.h"
#include "Game/AnalysisParser.h"

namespace app {

namespace fs = std::filesystem;

// Without a key the path is empty, which Find takes as a miss and Write as a failure.
fs::path AnalysisCache::EntryFor(const fs::path& song) const {
    const auto key = engine::analysis::QuickContentKey(song);
    return key ? _folder / (*key + ".json") : fs::path{};
}

std::optional<std::string> AnalysisCache::Find(const fs::path& song) {
    const fs::path entry = EntryFor(song);
    std::error_code ec;
    // A song with no entry yet is an ordinary miss, so nothing is logged. With the error_code
    // overload a file system error counts as a miss too instead of throwing.
    if (entry.empty() || !fs::is_regular_file(entry, ec)) return std::nullopt;
    std::ifstream in(entry, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        engine::Debug::LogWarning("Song analysis: cannot read the cached analysis " + entry.string() +
                                  "; analysing again");
        return std::nullopt;
    }
    const int version = engine::analysis::AnalyserVersionOf(text.str());
    // Only an exact match passes, so an entry with a higher version number is refused as well.
    if (version != engine::analysis::kAnalyserVersion) {
        // An entry that is not an analysis at all (cut short, overwritten) has no version either:
        // say it is damaged rather than old.
        const game::AnalysisParse plain = game::ParseMusicAnalysis(text.str());
        if (!plain.result) {
            engine::Debug::LogWarning("Song analysis: the cached analysis " + entry.string() +
                                      " is damaged (" + plain.error + "); analysing again");
            return std::nullopt;
        }
        engine::Debug::Log("Song analysis: the cached analysis " + entry.string() +
                           " is from analyser version " + std::to_string(version) + "; analysing again");
        return std::nullopt;
    }
    // The checks the level makes too: an entry it would refuse must not stand in for the song.
    const game::AnalysisParse parsed = game::ParsePlayableAnalysis(text.str());
    if (!parsed.result) {
        engine::Debug::LogWarning("Song analysis: the cached analysis " + entry.string() + " is damaged (" +
                                  parsed.error + "); analysing again");
        return std::nullopt;
    }
    engine::Debug::Log("Song analysis: using the cached analysis " + entry.string());
    return text.str();
}

bool AnalysisCache::Store(const fs::path& song, const std::string& analysisText) {
    std::string error;
    const bool ok = Write(song, analysisText, error);
    if (!ok) WarnOnce(error);
    return ok;
}

bool AnalysisCache::Write(const fs::path& song, const std::string& analysisText, std::string& error) const {
    const fs::path entry = EntryFor(song);
    // Set beforehand because an empty entry path stops the && chain before either call receives
    // error; this message is then the one returned.
    error = "the song cannot be read for its key";
    // The folder is the player's alone, as the data folder around it is.
    return !entry.empty() && engine::MakePrivateFolders(entry.parent_path(), error) &&
           engine::PersistentFiles::WriteAllText(entry, analysisText, &error);
}

void AnalysisCache::WarnOnce(const std::string& error) {
    // The flag is per cache, not per song: after the first failure a different song or reason
    // stays silent too.
    if (_warned) return;
    _warned = true;
    engine::Debug::LogWarning("Song analysis: cannot cache it (" + error +
                              "); the song is analysed again next time");
}

}  // namespace app
