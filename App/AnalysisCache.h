#pragma once
// Song analyses kept in the persistent data folder, one file per song under a cheap key of its
// content. An entry is used only when it is readable, was written by this analyser version and
// could be played (beats ascending, a tempo the level accepts); otherwise the song is analysed
// again and the entry replaced, so a damaged or outdated entry never locks a song. A folder that
// cannot be written to still plays: it warns once.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

class AnalysisCache {
public:
    explicit AnalysisCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // The cached analysis text of the song, when there is a usable one.
    std::optional<std::string> Find(const std::filesystem::path& song);
    // Keeps the analysis for next time; false (with one warning per cache) when it cannot.
    bool Store(const std::filesystem::path& song, const std::string& analysisText);
    // Store's write alone, without the warning: safe on a worker thread (it logs nothing and
    // changes nothing of the cache object). The error says why it failed.
    bool Write(const std::filesystem::path& song, const std::string& analysisText, std::string& error) const;
    // Store's warning for a failed Write, once per cache.
    void WarnOnce(const std::string& error);
    // Where the song's entry lives, or empty when the song cannot be read for its key.
    std::filesystem::path EntryFor(const std::filesystem::path& song) const;

private:
    std::filesystem::path _folder;
    bool _warned = false;
};

}  // namespace app
