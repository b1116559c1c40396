#pragma once
// One line of the song list: the built-in song or a file in the player's songs folders.
#include <optional>
#include <string>

namespace game {

enum class SongState {
    Pending,     // found; its tags are still being read
    Ready,       // playable
    Unplayable,  // shown greyed, with the reason
};

struct SongEntry {
    std::string path;    // empty for the built-in song
    std::string title;   // the title tag, else the file name without its extension
    std::string artist;  // the artist tag; may be empty
    double lengthSeconds = 0;
    SongState state = SongState::Pending;
    std::string reason;          // why it cannot be played, for the greyed line
    std::string key;             // the song's analysis cache key; empty until known
    std::optional<float> tempo;  // once analysed
    bool builtIn = false;

    bool playable() const { return state == SongState::Ready; }
};

// The key under which the built-in song's best scores are kept.
inline constexpr const char* kBuiltInSongKey = "builtin";

}  // namespace game
