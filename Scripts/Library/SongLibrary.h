#pragma once
// The songs the player can choose: the built-in song, then every song file under the songs
// folders, and files dropped on the window. Folders are scanned on a worker thread; Poll, once
// per frame, moves what it found into the list, so entries appear as they are found and the
// frame never waits for the disk. Tags, length and the analysis cache key come from each file's
// header and a few small reads.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Engine/core/Service.h"
#include "Library/SongEntry.h"

namespace game {

class SongLibrary : public engine::Service {
public:
    SongLibrary();
    ~SongLibrary() override;
    SongLibrary(const SongLibrary&) = delete;
    SongLibrary& operator=(const SongLibrary&) = delete;

    // The player's songs folders: "Songs" in the persistent data folder (made when missing) and
    // the music folder's "Tamsine" subfolder when it exists.
    static std::vector<std::filesystem::path> DefaultFolders();

    // Starts a scan of `folders` (replacing the files of an earlier scan; dropped files stay).
    void Scan(std::vector<std::filesystem::path> folders);
    // Scans the default folders unless a scan has been started already.
    void ScanOnce();
    // Takes in what the worker found; true when the list changed.
    bool Poll();
    bool scanning() const { return _busy.load(); }

    const std::vector<SongEntry>& entries() const { return _entries; }
    const SongEntry* At(size_t index) const { return index < _entries.size() ? &_entries[index] : nullptr; }
    // The index of the entry for `path` (the built-in song for an empty path), or -1.
    int IndexOf(const std::string& path) const;

    // Adds a file dropped on the window (read at once: it is one file); returns its index.
    int AddFile(const std::filesystem::path& path);
    // Looks at the entry's file again: one that has vanished or stopped being readable is
    // greyed. True when the entry is playable afterwards.
    bool Recheck(size_t index);
    // Records the tempo once the song has been analysed.
    void SetTempo(size_t index, float tempo);

    void OnPreUpdate(engine::World&) override { Poll(); }

    // Reads one file's tags, length and key: what the worker does for each file.
    static SongEntry ReadEntry(const std::filesystem::path& path, bool withKey);

private:
    void Work(std::stop_token stop, std::vector<std::filesystem::path> folders);
    void Publish(SongEntry entry);
    void Stop();

    std::vector<SongEntry> _entries;
    std::unordered_map<std::string, size_t> _byPath;
    std::vector<std::string> _dropped;  // paths added by hand, kept across rescans

    std::mutex _mutex;
    std::vector<SongEntry> _found;  // guarded by _mutex
    std::atomic<bool> _busy{false};
    bool _scanned = false;
    std::jthread _worker;
};

}  // namespace game
