/*
 * Keeps the song list on the calling thread while a worker reads the folders. Work hands finished
 * entries over through _found, under _mutex; Poll merges them into _entries, where _byPath gives
 * the index for a path. Scan stops the old worker before it resets these. AddFile and Recheck
 * change the list directly and without the lock, so they belong on the thread that polls.
 */
#include "Library/SongLibrary.h"

#include <algorithm>
#include <system_error>

#include "Engine/audio/AudioTags.h"
#include "Engine/core/Log.h"
#include "Engine/persist/Application.h"
#include "Engine/persist/UserFolders.h"
#include "Library/SongKey.h"

namespace game {

namespace fs = std::filesystem;

namespace {

SongEntry BuiltInEntry() {
    SongEntry e;
    e.title = "Tamsine";
    e.artist = "";
    e.state = SongState::Ready;
    e.key = kBuiltInSongKey;
    e.builtIn = true;
    return e;
}

// Files are published in batches so that a folder of thousands takes a few locks, not thousands.
constexpr size_t kBatch = 64;

}  // namespace

// The built-in song takes index 0 and keeps it, since Scan preserves the order and Poll only
// appends or overwrites by path.
SongLibrary::SongLibrary() {
    _entries.push_back(BuiltInEntry());
    _byPath[""] = 0;
}

SongLibrary::~SongLibrary() {
    Stop();
}

// Waits for the file being read, as the worker looks at the stop request only between files. Does
// nothing before the first scan.
void SongLibrary::Stop() {
    if (_worker.joinable()) {
        _worker.request_stop();
        _worker.join();
    }
}

std::vector<fs::path> SongLibrary::DefaultFolders() {
    std::vector<fs::path> folders;
    fs::path songs = fs::path(engine::Application::persistentDataPath()) / "Songs";
    std::error_code ec;
    fs::create_directories(songs, ec);
    if (ec)
        engine::Debug::LogWarning("Songs folder '" + songs.string() + "' cannot be made: " + ec.message());
    folders.push_back(songs);
    if (auto music = engine::UserFolders::MusicFolder()) {
        fs::path mine = *music / "Tamsine";
        if (fs::is_directory(mine, ec)) folders.push_back(mine);
    }
    return folders;
}

void SongLibrary::ScanOnce() {
    if (!_scanned) Scan(DefaultFolders());
}

void SongLibrary::Scan(std::vector<fs::path> folders) {
    Stop();
    _scanned = true;
    {
        std::lock_guard lock(_mutex);
        // Batches the old scan left unpolled would otherwise turn up in the new list.
        _found.clear();
    }
    // Keep the built-in song and the dropped files; the folders' files come in again as found.
    std::vector<SongEntry> kept;
    for (auto& e : _entries)
        if (e.builtIn || std::find(_dropped.begin(), _dropped.end(), e.path) != _dropped.end())
            kept.push_back(std::move(e));
    _entries = std::move(kept);
    // Leaving out folder files shifts the rest: with the built-in song at 0, a folder song at 1
    // and a dropped file at 2, the dropped file moves to 1. Indices taken before a scan must be
    // looked up again.
    _byPath.clear();
    for (size_t i = 0; i < _entries.size(); ++i)
        _byPath[_entries[i].path] = i;
    // Set before the thread starts: a worker that finished at once would clear it first, and
    // scanning() would then stay true.
    _busy = true;
    _worker =
        std::jthread([this, folders = std::move(folders)](std::stop_token stop) { Work(stop, folders); });
}

SongEntry SongLibrary::ReadEntry(const fs::path& path, bool withKey) {
    SongEntry e;
    e.path = path.string();
    e.title = path.stem().string();
    std::string error;
    auto tags = engine::ReadAudioTags(path, error);
    if (!tags) {
        e.state = SongState::Unplayable;
        e.reason = error;
        return e;
    }
    if (!tags->title.empty()) e.title = tags->title;
    e.artist = tags->artist;
    e.lengthSeconds = tags->lengthSeconds;
    e.state = SongState::Ready;
    if (withKey) e.key = SongCacheKey(path).value_or("");
    return e;
}

// Publishes 150 songs as batches of 64, 64 and 22. A stop request returns without the last flush,
// so entries still in the batch are dropped.
void SongLibrary::Work(std::stop_token stop, std::vector<fs::path> folders) {
    std::vector<SongEntry> batch;
    auto flush = [&] {
        std::lock_guard lock(_mutex);
        for (auto& e : batch)
            _found.push_back(std::move(e));
        batch.clear();
    };
    // Each file's header and its cache key (a few small reads): entries appear as they are found.
    for (const fs::path& folder : folders) {
        std::error_code ec;
        auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (stop.stop_requested()) return;
            // Kept apart from ec, so a file whose status cannot be read is skipped without ending
            // the folder's loop.
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc) || !engine::HasSongExtension(it->path())) continue;
            batch.push_back(ReadEntry(it->path(), true));
            if (batch.size() >= kBatch) flush();
        }
    }
    flush();
    // Cleared after the last flush, so once scanning() is false the remaining entries already wait
    // for Poll.
    _busy = false;
}

bool SongLibrary::Poll() {
    std::vector<SongEntry> found;
    {
        std::lock_guard lock(_mutex);
        if (_found.empty()) return false;
        // Swapping keeps the lock short; the merge below needs none.
        found.swap(_found);
    }
    for (SongEntry& e : found) {
        auto it = _byPath.find(e.path);
        if (it == _byPath.end()) {
            _byPath[e.path] = _entries.size();
            _entries.push_back(std::move(e));
        } else {
            _entries[it->second] = std::move(e);
        }
    }
    return true;
}

int SongLibrary::IndexOf(const std::string& path) const {
    auto it = _byPath.find(path);
    return it == _byPath.end() ? -1 : static_cast<int>(it->second);
}

int SongLibrary::AddFile(const fs::path& path) {
    SongEntry e = ReadEntry(path, true);
    if (e.state == SongState::Ready)
        engine::Debug::Log("Song added: " + e.path);
    else
        engine::Debug::LogWarning("Song '" + e.path + "' cannot be played: " + e.reason);
    if (std::find(_dropped.begin(), _dropped.end(), e.path) == _dropped.end()) _dropped.push_back(e.path);
    auto it = _byPath.find(e.path);
    if (it != _byPath.end()) {
        _entries[it->second] = std::move(e);
        return static_cast<int>(it->second);
    }
    _byPath[e.path] = _entries.size();
    _entries.push_back(std::move(e));
    return static_cast<int>(_entries.size() - 1);
}

bool SongLibrary::Recheck(size_t index) {
    if (index >= _entries.size()) return false;
    SongEntry& e = _entries[index];
    if (e.builtIn) return true;
    std::error_code ec;
    // A failed check counts as gone too, since exists returns false on an error.
    if (!fs::exists(e.path, ec)) {
        e.state = SongState::Unplayable;
        e.reason = "the file is gone";
        return false;
    }
    SongEntry fresh = ReadEntry(e.path, e.key.empty());
    if (!fresh.key.empty()) e.key = fresh.key;
    e.state = fresh.state;
    e.reason = fresh.reason;
    // An unreadable file keeps its former title, artist and length instead of the file name that
    // ReadEntry falls back to.
    if (fresh.state == SongState::Ready) {
        e.title = fresh.title;
        e.artist = fresh.artist;
        e.lengthSeconds = fresh.lengthSeconds;
    }
    return e.playable();
}

void SongLibrary::SetTempo(size_t index, float tempo) {
    if (index < _entries.size()) _entries[index].tempo = tempo;
}

}  // namespace game
